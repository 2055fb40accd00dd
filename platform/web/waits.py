#!/usr/bin/env python3
"""The program linked with Asyncify instrumenting only the functions that may be on the stack
when it waits for the page: emcc's linker launcher (CXX_LINKER_LAUNCHER, platform/web/CMakeLists.txt).

    waits.py WASM_OPT FOLDER LINK-COMMAND...

It links the program once with names and nothing instrumented (FOLDER/calls.js, .wasm), reads that
module (wasm-opt's text of it, each local set once: FOLDER/calls.wat), writes the functions that
can reach one of the command's ASYNCIFY_IMPORTS to FOLDER/waits.txt (and why each, FOLDER/why.txt),
links the program as the command says with -sASYNCIFY_ONLY=@FOLDER/waits.txt, and takes the
names out of its module again. The two links give the same functions (the same code through the
same passes; Asyncify comes last), and a name the second does not find stops the build.

Asyncify's own analysis takes every call through the table for one that may wait, and with
JavaScript's exceptions every call that may throw is one: it goes out through an invoke_* import
that calls the function back through the table. So it instruments nearly every function, and the
page compiles them all at twice their size. Here a call through the table reaches only what it
can reach, and only functions of its own type (WebAssembly checks it; an invoke_* calls with the
type its name spells):
- an invoke_* of a constant slot of the table (a direct call that may throw) calls that function;
- a call of a parameter calls what the function's callers pass (binaryen's merged functions);
- a virtual call (a function loaded at a constant offset from the virtual table of the object it
  is passed) reaches the functions at that offset of the module's virtual tables;
- any other function loaded from an object's first word, or from a static table of functions,
  reaches those and any function whose slot the program holds as a value (a constant it stores,
  passes or keeps, a word of its data outside the virtual tables);
- any other call through the table reaches any function of its type.
Where the module does something this does not follow, it stops.
"""

import fnmatch
import os
import re
import subprocess
import sys

TYPES = {'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}
HOLDING = {'call', 'call_indirect', 'local.set', 'local.tee', 'global.set', 'select', 'return', 'br', 'br_if',
           'if', 'block', 'loop', 'drop', 'func'}
TOKEN = re.compile(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+')


def parse(text):
    """The module's forms, each a list of its atoms and forms."""
    stack = [[]]
    for match in TOKEN.finditer(text):
        token = match.group()
        if token == '(':
            stack.append([])
        elif token == ')':
            form = stack.pop()
            stack[-1].append(form)
        else:
            stack[-1].append(token)
    if len(stack) != 1:
        sys.exit('the module text is not balanced')
    return stack[0]


def signature(form):
    params, results = [], []
    for part in form:
        if isinstance(part, list) and part and part[0] in ('param', 'result'):
            types = [t for t in part[1:] if not t.startswith('$')]
            (params if part[0] == 'param' else results).extend(types)
    return tuple(params), tuple(results)


def invoke_signature(name):
    """The type an invoke_* calls with, from its name: invoke_vij calls void (i32, i64)."""
    match = re.fullmatch(r'(?:legalimport\$|legalfunc\$)?invoke_([vijfd])([ijfd]*)', name)
    if not match:
        return None
    results = () if match.group(1) == 'v' else (TYPES[match.group(1)],)
    return tuple(TYPES[c] for c in match.group(2)), results


def trampoline_signature(name):
    """The type of the functions a dynCall_* (or an invoke_*'s wrapper) calls through the table."""
    match = re.fullmatch(r'(?:legalstub\$)?dynCall_(\w+)|legalfunc\$invoke_(\w+)', name)
    return match and invoke_signature('invoke_' + (match.group(1) or match.group(2)))


def listed(name):
    """The name as emcc's list names it: wasm-opt prints some characters as \\XX, and emcc reads a
    list's '.', '#' and '?' as ' ', '&' and ',' (a name with them is matched by a pattern of what
    comes before them instead)."""
    name = re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)
    cut = re.search(r'[.#?]', name)
    return name[:cut.start()] + '*' if cut else name


def data_bytes(string):
    data, i, text = bytearray(), 0, string[1:-1]
    while i < len(text):
        if text[i] == '\\':
            escape = text[i + 1]
            if escape in '0123456789abcdefABCDEF':
                data.append(int(text[i + 1:i + 3], 16))
                i += 3
                continue
            data += {'t': b'\t', 'n': b'\n', 'r': b'\r'}.get(escape, escape.encode())
            i += 2
        else:
            data += text[i].encode('latin-1')
            i += 1
    return data


def offset_of(load):
    for atom in load[1:]:
        if isinstance(atom, str) and atom.startswith('offset='):
            return int(atom[7:], 0)
    return 0


class Function:
    def __init__(self, signature):
        self.signature = signature
        self.callees = set()     # called directly, an invoke_* of an unknown function among them
        self.virtual = set()     # (type, offset) of each virtual call
        self.pointer = set()     # the type of each other call through the table
        self.slots = set()       # (type, slot) of each invoke_* of a known function
        self.from_param = set()  # (type, parameter) of each call through the table of a parameter
        self.arrays = set()      # (type, address) of each call of a static table of functions
        self.loose = set()       # the type of each call of a function loaded from an object's table
                                 # that is not the object passed
        self.calls = []          # (callee, the constants each operand can be) of each direct call


def scan(function, form, constants, types):
    """What a function calls, and the constants of its code (but the invoke_*s' slots)."""
    body = form[2:]
    params = [part[1] for part in form if isinstance(part, list) and part[:1] == ['param'] and len(part) == 3
              and part[1].startswith('$')]
    assigned = {}
    forms = list(body)
    while forms:
        item = forms.pop()
        if isinstance(item, list) and item and item[0] in ('local.set', 'local.tee'):
            assigned.setdefault(item[1], []).append(item[2] if len(item) > 2 else None)
        if isinstance(item, list):
            forms.extend(item[1:])

    def over_assigned(local, find, depth):
        """The union of what `find` gives for every value the local is given, or None when it
        gives None for one of them."""
        found = set()
        for value in assigned[local]:
            more = find(value, depth + 1)
            if more is None:
                return None
            found |= more
        return found

    def values(expr, depth=0):
        """The constants an expression can have, or None."""
        if not isinstance(expr, list) or not expr or depth > 6:
            return None
        if expr[0] == 'i32.const':
            return {int(expr[1])}
        if expr[0] == 'local.get' and expr[1] in assigned and expr[1] not in params:
            return over_assigned(expr[1], values, depth)
        if expr[0] in ('i32.shl', 'i32.mul', 'i32.add') and len(expr) == 3:
            left, right = values(expr[1], depth + 1), values(expr[2], depth + 1)
            if left is None or right is None:
                return None
            operation = {'i32.shl': lambda a, b: a << b, 'i32.mul': lambda a, b: a * b,
                         'i32.add': lambda a, b: a + b}[expr[0]]
            return {operation(a, b) for a in left for b in right}
        return None

    def same(expr, depth=0):
        """An expression's value, as far as one local passes it to another."""
        if isinstance(expr, list) and expr[:1] == ['local.tee']:
            return same(['local.get', expr[1]], depth)
        if isinstance(expr, list) and expr[:1] == ['local.get']:
            values_set = assigned.get(expr[1], [])
            if len(values_set) == 1 and isinstance(values_set[0], list) and depth < 6 and \
                    values_set[0][:1] in (['local.get'], ['local.tee']):
                return same(values_set[0], depth + 1)
            return 'local ' + expr[1]
        return repr(expr)

    def table_of(expr, depth=0):
        """The objects whose first word an expression loads (a virtual table), or None."""
        if isinstance(expr, list) and expr and expr[0] == 'i32.load':
            return {same(expr[-1]) if offset_of(expr) == 0 else None}
        if isinstance(expr, list) and expr[:1] == ['local.get'] and expr[1] in assigned and depth < 6:
            return over_assigned(expr[1], table_of, depth)
        return None

    def target(expr, depth=0):
        """Where a call's function comes from: ('virtual', offsets, objects) for the slots at those
        offsets of the virtual tables of those objects, ('array', address) for a static table of
        functions, ('param', index) for a parameter of the function, or None."""
        if not isinstance(expr, list) or not expr or depth > 6:
            return None
        if expr[0] == 'i32.load' and len(expr) >= 2:
            address = expr[-1]
            objects = table_of(address)
            if objects is not None:
                return 'virtual', {offset_of(expr)}, objects
            if isinstance(address, list) and address[:1] == ['i32.add'] and len(address) == 3:
                for base, index in ((address[1], address[2]), (address[2], address[1])):
                    offsets = values(index)
                    objects = table_of(base)
                    if objects is not None and offsets is not None:
                        return 'virtual', {offset_of(expr) + offset for offset in offsets}, objects
                    # A static table of functions, indexed.
                    if base[:1] == ['i32.const'] and isinstance(index, list) and len(index) == 3 and (
                            index[0] == 'i32.shl' and index[2] == ['i32.const', '2']
                            or index[0] == 'i32.mul' and index[2] == ['i32.const', '4']):
                        return 'array', int(base[1]) + offset_of(expr)
            return None
        if expr[0] == 'local.get' and expr[1] in params and expr[1] not in assigned:
            return 'param', params.index(expr[1])
        if expr[0] == 'local.get' and expr[1] in assigned:
            offsets, objects = set(), set()
            for value in assigned[expr[1]]:
                found = target(value, depth + 1)
                if found is None or found[0] != 'virtual':
                    return None
                offsets |= found[1]
                objects |= found[2]
            return 'virtual', offsets, objects
        return None

    def through_table(kind, expr, first):
        found = target(expr)
        if found is None:
            function.pointer.add(kind)
        elif found[0] == 'virtual':
            # A virtual call passes the object whose table it calls through as its first
            # argument; a function loaded from some other object's first word may be any held.
            function.virtual |= {(kind, offset) for offset in found[1]}
            if found[2] != {same(first)} and first is not None:
                function.loose.add(kind)
            elif first is None:
                function.loose.add(kind)
        elif found[0] == 'array':
            function.arrays.add((kind, found[1]))
        else:
            function.from_param.add((kind, found[1]))

    forms = list(body)
    while forms:
        item = forms.pop()
        if not isinstance(item, list) or not item:
            continue
        head = item[0]
        if head == 'call':
            callee = item[1][1:]
            operands = item[2:]
            kind = invoke_signature(callee)
            if kind is not None and operands and operands[0][:1] == ['i32.const']:
                function.slots.add((kind, int(operands[0][1])))
                operands = operands[1:]
            elif kind is not None and operands:
                through_table(kind, operands[0], operands[1] if len(operands) > 1 else None)
            else:
                function.callees.add(callee)
                function.calls.append((callee, [values(operand) for operand in operands]))
            forms.extend(operands)
            continue
        if head == 'call_indirect':
            kind = types[next(part for part in item if isinstance(part, list) and part[:1] == ['type'])[1]]
            operands = [part for part in item[1:] if isinstance(part, list) and part[:1] != ['type']]
            through_table(kind, item[-1], operands[0] if len(operands) > 1 else None)
        elif head in ('return_call', 'return_call_indirect', 'ref.func', 'call_ref', 'table.set', 'table.grow',
                      'table.copy', 'table.init', 'memory.init'):
            sys.exit(f'an instruction not followed: {head}')
        # A function's slot is held as a value where a constant is stored, passed, kept or
        # returned; as an operand of arithmetic, a comparison or an address it is a number.
        for index, operand in enumerate(item[1:], 1):
            if isinstance(operand, list) and operand[:1] == ['i32.const'] and (
                    head in HOLDING or head.endswith('.store') and index == len(item) - 1):
                constants.add(int(operand[1]))
        forms.extend(item[1:])


def analyse(module, output, why_output, patterns):
    with open(module, encoding='utf-8') as text:
        forms = parse(text.read())
    if len(forms) != 1 or forms[0][0] != 'module':
        sys.exit(f'{module}: not a module')
    imports, functions, types, table, memory, constants = {}, {}, {}, {}, {}, set()
    bodies = []
    for form in forms[0][1:]:
        if not isinstance(form, list):
            continue
        if form[0] == 'type':
            types[form[1]] = signature(form[2])
        elif form[0] == 'import' and isinstance(form[3], list) and form[3][0] == 'func':
            imports[form[3][1][1:]] = signature(form[3])
        elif form[0] == 'func':
            function = functions[form[1][1:]] = Function(signature(form))
            bodies.append((function, form))
        elif form[0] == 'elem':
            offset = next(part for part in form if isinstance(part, list))
            if offset[0] != 'i32.const':
                sys.exit(f'{module}: a table segment at no constant offset')
            names = [part[1:] for part in form if isinstance(part, str) and part.startswith('$')]
            if isinstance(form[1], str) and form[1].startswith('$'):
                names = names[1:]
            for slot, name in enumerate(names, int(offset[1])):
                table[slot] = name
        elif form[0] == 'data':
            offset = next(part for part in form if isinstance(part, list))
            if offset[0] != 'i32.const':
                sys.exit(f'{module}: a data segment at no constant offset')
            data = data_bytes(''.join(part for part in form if isinstance(part, str) and part.startswith('"')))
            start = int(offset[1])
            for at in range((-start) % 4, len(data) - 3, 4):
                memory[start + at] = int.from_bytes(data[at:at + 4], 'little')
    for function, form in bodies:
        scan(function, form, constants, types)
    if not functions or not table:
        sys.exit(f'{module}: no functions or no table found')
    # A call through the table of a parameter calls what the function's callers pass: constants
    # of their code (binaryen's merged functions take the functions they differ in so), unless a
    # caller passes something else or the function is called through the table itself.
    in_table = set(table.values())
    passed = {}
    for function in functions.values():
        for callee, operands in function.calls:
            passed.setdefault(callee, []).append(operands)
    for name, function in functions.items():
        for kind, index in function.from_param:
            sets = [operands[index] if index < len(operands) else None for operands in passed.get(name, [])]
            if name in in_table or not sets or any(found is None for found in sets):
                function.pointer.add(kind)
            else:
                function.slots |= {(kind, slot) for found in sets for slot in found}
    for name in table.values():
        if name not in functions and name not in imports:
            sys.exit(f'{module}: the table holds {name}, which is not in the module')

    # The virtual tables: at each address point, the offset to the top and the type's information
    # before it, then the functions' slots.
    def data_address(word):
        return word in memory or word == 0

    address_points = {v for v in constants | set(memory.values()) if v in memory and v - 8 in memory and v - 4 in memory
                      and data_address(memory[v - 4]) and (memory[v - 8] == 0 or memory[v - 8] >= 0xffff0000)
                      and memory[v] in table}
    in_virtual_tables = {}   # address -> slot
    for point in address_points:
        at = point
        while at in memory and memory[at] in table and (at == point or at not in address_points):
            in_virtual_tables[at] = memory[at]
            at += 4
    in_data = {word for at, word in memory.items() if word in table and at not in in_virtual_tables}
    valued = in_data | {slot for slot in constants if slot in table}

    def type_of(name):
        return functions[name].signature if name in functions else imports[name]

    by_offset = {}
    for point in address_points:
        at = point
        while at in in_virtual_tables:
            slot = in_virtual_tables[at]
            by_offset.setdefault(at - point, set()).add(slot)
            at += 4
    for function in functions.values():
        function.virtual_kinds = set(function.loose)
        # A static table's functions: its words from its start on that are slots (or null).
        arrays = set()
        for kind, address in function.arrays:
            at = address
            while at in memory and (memory[at] in table or memory[at] == 0):
                if memory[at] in table and type_of(table[memory[at]]) == kind:
                    arrays.add((kind, memory[at]))
                at += 4
        function.arrays = arrays
        function.virtual_kinds |= {kind for kind, _ in function.arrays}
        resolved = set()
        for kind, offset in function.virtual:
            slots = {(kind, slot) for slot in by_offset.get(offset, ()) if type_of(table[slot]) == kind}
            # A virtual call no virtual table found answers calls through one not found.
            if not slots:
                function.pointer.add(kind)
            resolved |= slots
        function.virtual = resolved

    waits = {name for name in imports if any(fnmatch.fnmatchcase(name, p) for p in patterns)
             and invoke_signature(name) is None}
    if not waits:
        sys.exit(f'{module}: none of the imports {patterns} is there')
    # Until nothing more is found: a function may wait if it calls one that may, directly, through
    # an invoke_* of its slot, as a virtual function, or as a function pointer of its type. An
    # invoke_* calls through the program's dynCall_* of its type (and one of an i64 through the
    # wrappers that split it), which are then on the stack too.
    may_wait = set(waits)
    reasons = {}
    grown = True
    while grown:
        pointed = {type_of(table[slot]) for slot in valued if table[slot] in may_wait}
        everywhere = {type_of(name) for name in table.values() if name in may_wait}
        invoked = set(everywhere)
        grown = False
        for name, function in functions.items():
            if name in may_wait:
                continue
            # Each set is read in order, so that a function with several reasons is given the
            # same one in every build.
            why = (next((callee for callee in sorted(function.callees) if callee in may_wait), None)
                   or next((table[slot] for _, slot in sorted(function.slots) if table.get(slot) in may_wait), None)
                   or next((table[slot] for _, slot in sorted(function.virtual | function.arrays)
                            if table[slot] in may_wait), None)
                   or next((f'a virtual call {kind}' for kind in sorted(function.virtual_kinds) if kind in pointed), None)
                   or next((f'a pointer {kind}' for kind in sorted(function.pointer) if kind in everywhere), None)
                   or (trampoline_signature(name) in invoked and 'an invoke'))
            if why:
                may_wait.add(name)
                reasons[name] = why
                grown = True
        for function in functions.values():
            invoked |= {kind for kind, slot in function.slots if table.get(slot) in may_wait}
        for name in functions:
            if name not in may_wait and trampoline_signature(name) in invoked:
                may_wait.add(name)
                grown = True
    names = sorted({listed(name) for name in may_wait if name in functions})
    with open(output, 'w', encoding='utf-8') as out:
        out.write(''.join(name + '\n' for name in names))
    with open(why_output, 'w', encoding='utf-8') as out:
        out.write(''.join(f'{listed(name)}\n    <- {listed(str(reasons[name]))}\n' for name in sorted(reasons)))
    return {name for name in may_wait if name in functions}, len(functions)


def instrumented(module):
    """The functions Asyncify instrumented in a module's text: those that read its state."""
    with open(module, encoding='utf-8') as text:
        forms = parse(text.read())[0][1:]
    functions = {form[1][1:]: form for form in forms if isinstance(form, list) and form[0] == 'func'}
    start = functions.get('asyncify_start_unwind')
    state = start and next((part[1] for part in start[2:] if isinstance(part, list) and part[:1] == ['global.set']), None)
    if state is None:
        sys.exit(f'{module}: no Asyncify in it')

    def reads(form):
        return form[:2] == ['global.get', state] or any(isinstance(part, list) and reads(part) for part in form)
    return {name for name, form in functions.items() if not name.startswith('asyncify_') and reads(form)}


# emcc's own imports that suspend the stack (its DEFAULT_ASYNCIFY_IMPORTS), by the names the
# module gives them.
EMSCRIPTEN_WAITS = ['emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data', 'emscripten_idb_*',
                    'SDL_Delay', 'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap',
                    'fd_sync', '__wasi_fd_sync', '_emval_await', '_dlopen_js', '__asyncjs__*']


def run(command, **options):
    result = subprocess.run(command, **options)
    if result.returncode != 0:
        sys.exit(result.returncode)
    return result


def main():
    wasm_opt, folder, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    output = command[command.index('-o') + 1]
    if not output.endswith('.js'):
        sys.exit(f'waits.py: {output}: a program linked to a .js and its .wasm is expected')
    setting = [arg for arg in command if arg.startswith('-sASYNCIFY_IMPORTS=')]
    if len(setting) != 1 or any(arg.startswith(('-sASYNCIFY_ONLY', '-sASYNCIFY_REMOVE', '-sASYNCIFY_ADD'))
                                for arg in command):
        sys.exit('waits.py: the link command names its ASYNCIFY_IMPORTS once and no list of functions')
    imports = [name.strip().strip('\'"') for name in setting[0].split('=', 1)[1].strip('[]').split(',')]
    os.makedirs(folder, exist_ok=True)
    calls = os.path.join(folder, 'calls')
    probe = list(command)
    probe[probe.index('-o') + 1] = calls + '.js'
    run(probe + ['--profiling-funcs', "-sASYNCIFY_REMOVE=['*']"])
    run([wasm_opt, calls + '.wasm', '--ssa', '-S', '-o', calls + '.wat'])
    waits = os.path.join(folder, 'waits.txt')
    may_wait, count = analyse(calls + '.wat', waits, os.path.join(folder, 'why.txt'),
                              [name.split('.')[-1] for name in imports] + EMSCRIPTEN_WAITS)
    print(f'{output}: {len(may_wait)} of {count} functions instrumented for waiting (Asyncify), as {waits}')
    result = run(command + ['--profiling-funcs', '-sASYNCIFY_ONLY=@' + waits], stderr=subprocess.PIPE, text=True)
    # Asyncify warns of a pattern that another one matched before it: only a name missed counts.
    sys.stderr.write(''.join(line for line in result.stderr.splitlines(True) if 'non-matching pattern' not in line))
    module = output[:-3] + '.wasm'
    linked = os.path.join(folder, 'linked.wat')
    run([wasm_opt, module, '--quiet', '-S', '-o', linked])
    missed = may_wait - instrumented(linked)
    if missed:
        sys.exit(f'waits.py: Asyncify left out {len(missed)} of the functions of {waits}, such as '
                 f'{listed(sorted(missed)[0])}')
    run([wasm_opt, module, '--strip-debug', '-o', module])


if __name__ == '__main__':
    main()
