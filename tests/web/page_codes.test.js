// The codes the program's calls carry to the page: every enumeration of PageCalls.h's pagecode and
// the table of the same name in library.js's WebPage.codes hold the same names with the same values.
// Run with `node --test`.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const web = path.join(__dirname, '../../platform/web');

// The enumerations of the header's pagecode namespace, as {Name: {Member: value}}.
const headerCodes = (text) => {
  const namespace = /namespace pagecode \{([\s\S]*?)\} \/\/ namespace pagecode/.exec(text);
  assert.ok(namespace, 'PageCalls.h has no pagecode namespace');
  const codes = {};
  for (const [, name, body] of namespace[1].matchAll(/enum (\w+) : int \{([^}]*)\}/g)) {
    codes[name] = {};
    for (const line of body.replace(/\/\/.*$/gm, '').split(',')) {
      const member = line.trim();
      if (!member) continue;
      const parts = /^(\w+) = (\d+)$/.exec(member);
      assert.ok(parts, `${name}: "${member}" gives no value of its own`);
      codes[name][parts[1]] = Number(parts[2]);
    }
  }
  return codes;
};

// library.js as emscripten reads it: the object it merges into the library.
const pageCodes = (text) => {
  let merged = null;
  new Function('mergeInto', 'LibraryManager', text)((library, object) => { merged = object; }, {library: {}});
  assert.ok(merged, 'library.js merges nothing into the library');
  return merged.$WebPage.codes;
};

test('the page names the program\'s codes as the program does', () => {
  const header = headerCodes(fs.readFileSync(path.join(web, 'PageCalls.h'), 'utf8'));
  const page = pageCodes(fs.readFileSync(path.join(web, 'page/library.js'), 'utf8'));
  assert.deepStrictEqual(Object.keys(header).sort(), ['AccessRole', 'ControlKind', 'Measure']);
  assert.deepStrictEqual(page, header);
});

test('the header\'s codes are read as they are written', () => {
  // A member without a value of its own would be one more than the one before it, whatever the page says.
  assert.throws(() => headerCodes('namespace pagecode {\nenum Kind : int {\n    A = 0,\n    B,\n};\n} // namespace pagecode'),
                /gives no value/);
  assert.deepStrictEqual(
    headerCodes('namespace pagecode {\nenum Kind : int {\n    A = 0, // the first\n    B = 2,\n};\n} // namespace pagecode'),
    {Kind: {A: 0, B: 2}});
});
