#!/usr/bin/env node
// Runs a test program built for the browser whole, in a page of one of the browser engines of
// engines.js (TORNAKEL_ENGINE: chromium, firefox or webkit; Chromium when unset): the program's
// output is relayed line by line and its exit code is this one's; an error on the page, or a
// program that has not ended in time, fails it.
//
//   node tests/e2e/web/program.js [--scale N] [--timeout SECONDS] PROGRAM.js [ARGUMENT...]
// TORNAKEL_SITE names the built site (build/web/site), whose style and media devices the page
// uses as the game's page does; NODE_PATH finds the engines' drivers.
//
// The program reaches the browser through `window.tornakelProbe`, whose functions it awaits with
// its stack suspended (tests/probe/web/Probe.cpp): keys pressed and text typed on the keyboard,
// a press of the mouse, a screenshot, and the surface read as a screen reader reads it. The page
// asks this runner over the server it came from (POST /probe/...), which every engine's page can
// do alike; its output, its end and its errors come the same way.

'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {engineName, launchEngine} = require('./engines');

const SITE = process.env.TORNAKEL_SITE;
const VIEWPORT = {width: 1100, height: 760};
const PAGE = '/site/test-program.html';
const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.sf2': 'application/octet-stream',
               '.woff2': 'font/woff2'};

function parse(argv) {
  const options = {scale: 1, timeout: 600, program: null, args: []};
  for (let i = 0; i < argv.length; ++i) {
    if (!options.program && argv[i] === '--scale') options.scale = Number(argv[++i]);
    else if (!options.program && argv[i] === '--timeout') options.timeout = Number(argv[++i]);
    else if (!options.program) options.program = path.resolve(argv[i]);
    else options.args.push(argv[i]);
  }
  if (!options.program) throw new Error('no test program named');
  // The cases not run for now in this engine (TORNAKEL_PENDING, colon-separated, each named
  // with its program: backend_tests/Keys.X), left out of whatever filter was asked for.
  const program = path.basename(options.program).replace(/\.js$/, '');
  options.pending = (process.env.TORNAKEL_PENDING || '').split(':')
    .filter(entry => entry.startsWith(`${program}/`)).map(entry => entry.slice(program.length + 1));
  if (options.pending.length) {
    const at = options.args.findIndex(arg => arg.startsWith('--gtest_filter='));
    const filter = at >= 0 ? options.args[at].slice('--gtest_filter='.length) : '*';
    const more = options.pending.join(':');
    const pending = `--gtest_filter=${filter}${filter.includes('-') ? ':' : '-'}${more}`;
    if (at >= 0) options.args[at] = pending;
    else options.args.push(pending);
  }
  return options;
}

// The page's side of the runner, before any of its own scripts: the probe's calls, the output,
// the end and the errors, each sent to the runner in the order they came.
function bridge(engine) {
  let chain = Promise.resolve();
  let sequence = 0;
  // Escape stops the page's requests in Firefox and WebKit, as a press of a browser's stop
  // button does: a request cut off is asked again under its number, which the runner answers
  // without doing it twice.
  const ask = async (kind, number, body, tries = 0) => {
    try {
      const response = await fetch(`/probe/${kind}?${number}`, {method: 'POST', body});
      return await response.json();
    } catch (error) {
      if (tries >= 20) throw error;
      await new Promise(resolve => setTimeout(resolve, 50));
      return ask(kind, number, body, tries + 1);
    }
  };
  const send = (kind, body) => {
    const number = ++sequence;
    const sent = chain.then(() => ask(kind, number, JSON.stringify(body)))
      .then(answer => {
        if (answer.error) throw new Error(answer.error);
        return answer.value;
      });
    chain = sent.catch(() => {});
    return sent;
  };
  let lines = [];
  const flush = () => {
    if (lines.length) send('out', lines);
    lines = [];
  };
  const out = (stream, line) => {
    if (!lines.length) setTimeout(flush, 0);
    lines.push([stream, String(line)]);
  };
  for (const [level, stream] of [['log', 1], ['info', 1], ['warn', 2], ['error', 2]]) {
    const own = console[level].bind(console);
    console[level] = (...args) => {
      own(...args);
      out(stream, args.join(' '));
    };
  }
  // The program's end is thrown through the page once its exit has been told.
  const failed = error => {
    if (/ExitStatus|Program terminated with exit\(/.test(String(error))) return;
    flush();
    send('error', error && error.stack ? `${error.message || error}\n${error.stack}` : String(error));
  };
  window.addEventListener('error', event => failed(event.error || event.message));
  window.addEventListener('unhandledrejection', event => failed(event.reason));
  const call = (what, ...args) => {
    flush();
    return send('call', {what, args});
  };
  window.tornakelRunner = {
    print: line => out(1, line),
    printErr: line => out(2, line),
    exit: code => {
      flush();
      send('exit', code);
    },
    failed: why => {
      flush();
      send('failed', why);
    },
  };
  window.tornakelProbe = {
    engine,
    press: key => call('press', key),
    type: text => call('type', text),
    click: (x, y) => call('click', x, y),
    surface: () => call('surface'),
    nameAt: (x, y) => call('nameAt', x, y),
    screenshot: (x, y, width, height) => call('screenshot', x, y, width, height),
  };
}

// The page that starts the program: the game's own page (its style, its faces, its media devices
// and its way of fetching files), with the test program in place of the game's and a start of its
// own, once the window's faces are in as the game's start has them. The files it asks for: the
// program's own folder under /program/, the site's under /site/, where the page itself is, so
// that the site's scripts find what they load as on the game's page.
function page(options, engine) {
  const name = path.basename(options.program);
  const site = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  const start = `<script src="/program/${name}"></script>
<script>
Promise.race([
  Promise.all(Array.from(document.querySelectorAll('link[data-face]'), link => document.fonts.load(link.dataset.face))),
  new Promise(resolve => setTimeout(resolve, 10000)),
]).then(() => createTornakel({
  arguments: ${JSON.stringify(options.args)},
  programPath: new URL('/program/${name}', document.baseURI).href,
  locateFile: file => '/program/' + file,
  print: tornakelRunner.print,
  printErr: tornakelRunner.printErr,
  onExit: tornakelRunner.exit,
})).catch(error => tornakelRunner.failed(String(error && error.stack || error)));
</script>
</body>`;
  // Without the game's program, its start and its offline keeping.
  return site.replace(/<script src="(tornakel|start|offline)\.js"[^>]*><\/script>\n?/g, '')
    .replace('<link rel="manifest" href="manifest.webmanifest">', '')
    .replace(/<head>/i, `<head>\n<script>(${bridge})(${JSON.stringify(engine)});</script>`)
    .replace('</body>', start);
}

function body(request) {
  return new Promise((resolve, reject) => {
    let data = '';
    request.setEncoding('utf8');
    request.on('data', chunk => (data += chunk));
    request.on('end', () => resolve(data ? JSON.parse(data) : null));
    request.on('error', reject);
  });
}

function serve(options, engine, asked) {
  const roots = {'/program/': path.dirname(options.program), '/site/': SITE};
  // Each of the page's requests by its number, answered once.
  const answers = new Map();
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name === PAGE) {
      response.writeHead(200, {'Content-Type': TYPES['.html']}).end(page(options, engine));
      return;
    }
    if (request.method === 'POST' && name.startsWith('/probe/')) {
      const number = new URL(request.url, 'http://localhost').search;
      const what = await body(request);
      if (!answers.has(number)) {
        answers.set(number, (async () => {
          try {
            const value = await asked(name.slice('/probe/'.length), what);
            return {value: value === undefined ? null : value};
          } catch (error) {
            return {error: String((error && error.stack) || error)};
          }
        })());
      }
      const answer = await answers.get(number);
      response.writeHead(200, {'Content-Type': 'application/json'}).end(JSON.stringify(answer));
      return;
    }
    const prefix = Object.keys(roots).find(root => name.startsWith(root));
    const root = prefix && roots[prefix];
    const file = root && path.join(root, path.normalize(name.slice(prefix.length)));
    if (!file || !file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the surface as a screen reader reads it ----
//
// Each engine gives the lines alike: the window's surface (the block the program marked), its
// painted items and then its windowed controls, a grid's cells after it one deeper; each line
// depth, role, name, left, top, width, height, visible and enabled, and a cell's row and column,
// tab-separated, the box in the surface's pixels. A hidden item is not in a browser's tree at all:
// a reader finds nothing of it. It is listed where the page keeps it among the painted items, as
// not visible, so that the tests see what is hidden rather than only what is not there.

// Chromium: the browser's accessibility tree, through the DevTools protocol.
async function boxOf(session, backendNodeId) {
  try {
    const {model} = await session.send('DOM.getBoxModel', {backendNodeId});
    return [model.border[0], model.border[1], model.width, model.height];
  } catch (error) {
    return null;
  }
}

async function chromiumSurface(session) {
  await session.send('Accessibility.enable');
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  const {root} = await session.send('DOM.getDocument', {depth: 0});
  const {nodeId} = await session.send('DOM.querySelector', {nodeId: root.nodeId, selector: '[data-probe] .tornakel-surface'});
  if (!nodeId) return '';
  const {node: surfaceNode} = await session.send('DOM.describeNode', {nodeId});
  const origin = await boxOf(session, surfaceNode.backendNodeId);
  const start = nodes.find(node => node.backendDOMNodeId === surfaceNode.backendNodeId);
  const lines = [];
  const role = node => (node.role && node.role.value) || '';
  const name = node => (node.name && node.name.value) || '';
  const disabled = node => (node.properties || []).some(p => p.name === 'disabled' && p.value.value === true);
  // The row and column a reader tells of a cell: the grid's own numbering, its row's and its own.
  const numbering = async (backendNodeId, attribute) => {
    try {
      const {node} = await session.send('DOM.describeNode', {backendNodeId});
      const at = (node.attributes || []).indexOf(attribute);
      return at >= 0 ? Number(node.attributes[at + 1]) || 0 : 0;
    } catch (error) {
      return 0;
    }
  };
  const emit = async (depth, node, element, row = 0) => {
    const box = (await boxOf(session, element)) || [origin[0], origin[1], 0, 0];
    const column = ['gridcell', 'cell'].includes(role(node)) ? await numbering(element, 'aria-colindex') : 0;
    lines.push([depth, role(node), name(node).replace(/[\t\n]/g, ' '), Math.round(box[0] - origin[0]),
                Math.round(box[1] - origin[1]), Math.round(box[2]), Math.round(box[3]), node.ignored ? 0 : 1,
                disabled(node) ? 0 : 1, column ? row : 0, column].join('\t'));
  };
  const walk = async (node, depth, element, row = 0) => {
    if (!node) return;
    const own = node.backendDOMNodeId || element;
    const kind = role(node);
    if (!node.ignored && kind === 'row') {
      const number = await numbering(own, 'aria-rowindex');
      for (const child of node.childIds || []) await walk(byId.get(child), depth, own, number);
      return;
    }
    if (!node.ignored && kind === 'StaticText') {
      await emit(depth, node, element);
      return;
    }
    if (!node.ignored && ['image', 'img', 'textbox', 'button', 'gridcell', 'cell'].includes(kind)) {
      await emit(depth, node, own, row);
      return;
    }
    if (!node.ignored && ['grid', 'table'].includes(kind)) {
      await emit(depth, node, own);
      for (const child of node.childIds || []) await walk(byId.get(child), depth + 1, own);
      return;
    }
    for (const child of node.childIds || []) await walk(byId.get(child), depth, own, row);
  };
  for (const child of (start && start.childIds) || []) await walk(byId.get(child), 0, surfaceNode.backendNodeId);
  const {result} = await session.send('Runtime.evaluate', {returnByValue: true, expression: `(${hiddenItems})()`});
  return withHidden(lines, result.value || []).join('\n');
}

// The access layer's items as the page keeps them, hidden or not.
function hiddenItems() {
  const access = document.querySelector('[data-probe] .tornakel-access');
  return Array.from(access ? access.children : [], element => ({
    hidden: element.hidden, role: element.getAttribute('role') || '',
    name: element.getAttribute('aria-label') || element.textContent,
    box: [element.style.left, element.style.top, element.style.width, element.style.height].map(v => parseInt(v, 10) || 0),
  }));
}

function withHidden(lines, items) {
  const roles = {'': 'StaticText', img: 'image', grid: 'grid'};
  const merged = [];
  let at = 0;
  const takeItem = () => {
    if (at >= lines.length) return;
    merged.push(lines[at++]);
    while (at < lines.length && lines[at].startsWith('1\t')) merged.push(lines[at++]);
  };
  for (const element of items) {
    if (element.hidden)
      merged.push([0, roles[element.role] || element.role, element.name.replace(/[\t\n]/g, ' '), ...element.box, 0, 1].join('\t'));
    else
      takeItem();
  }
  while (at < lines.length) merged.push(lines[at++]);
  return merged;
}

// Firefox and WebKit, whose drivers list no accessibility tree: the page's own ARIA read from its
// elements, each as the ARIA rules name it (role, label, content, state), in the tree's order.
// Every item is marked (data-probe-item) for the engine to ask its own computed role and name
// where its driver can. Runs in the page.
function pageSurface() {
  const surface = document.querySelector('[data-probe] .tornakel-surface');
  if (!surface) return [];
  document.querySelectorAll('[data-probe-item]').forEach(element => element.removeAttribute('data-probe-item'));
  const origin = surface.getBoundingClientRect();
  const items = [];
  const text = element => element.textContent.replace(/\s+/g, ' ').trim();
  const add = (depth, element, role, name, extra = {}) => {
    const box = element.getBoundingClientRect();
    element.dataset.probeItem = items.length;
    items.push({depth, role, name, box: [box.left - origin.left, box.top - origin.top, box.width, box.height].map(Math.round),
                visible: 1, enabled: 1, row: 0, column: 0, ...extra});
  };
  const access = surface.querySelector('.tornakel-access');
  for (const element of access ? access.children : []) {
    const role = element.getAttribute('role') || '';
    if (element.hidden) {
      const box = [element.style.left, element.style.top, element.style.width, element.style.height].map(v => parseInt(v, 10) || 0);
      items.push({depth: 0, role: role === 'img' ? 'image' : role || 'StaticText',
                  name: element.getAttribute('aria-label') || element.textContent, box, visible: 0, enabled: 1, row: 0, column: 0});
      continue;
    }
    if (!role) {
      if (text(element)) add(0, element, 'StaticText', text(element));
    } else if (role === 'img') {
      add(0, element, 'image', element.getAttribute('aria-label') || '');
    } else if (role === 'grid') {
      add(0, element, 'grid', element.getAttribute('aria-label') || '');
      for (const row of element.children)
        for (const cell of row.children)
          if (!cell.hidden)
            add(1, cell, 'gridcell', text(cell), {row: Number(row.getAttribute('aria-rowindex')) || 0,
                                                    column: Number(cell.getAttribute('aria-colindex')) || 0});
    }
  }
  for (const element of surface.querySelectorAll(':scope > .tornakel-control')) {
    if (element.hidden || !element.getClientRects().length) continue;
    const role = element.getAttribute('role') || (element.tagName === 'BUTTON' ? 'button' : 'textbox');
    const name = element.getAttribute('aria-label') || (element.tagName === 'BUTTON' ? text(element) : '');
    add(0, element, role, name, {enabled: element.disabled || element.getAttribute('aria-disabled') === 'true' ? 0 : 1});
  }
  return items;
}

// What lies at a point of the page, as the page's ARIA has it: the topmost of the surface's items
// and controls there (the later in the page, the higher), hidden ones left out, and its name; the
// window's own name where none is. Runs in the page.
function pageNameAt([x, y]) {
  const surface = document.querySelector('[data-probe] .tornakel-surface');
  if (!surface) return '(nothing)';
  const text = element => element.textContent.replace(/\s+/g, ' ').trim();
  const candidates = [...surface.querySelectorAll('.tornakel-access *, :scope > .tornakel-control')].filter(element => {
    if (element.closest('[hidden]') || element.getAttribute('role') === 'row') return false;
    const box = element.getBoundingClientRect();
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
  });
  const found = candidates.pop();
  if (!found) return surface.closest('[aria-label]') ? surface.closest('[aria-label]').getAttribute('aria-label') : '(nothing)';
  document.querySelectorAll('[data-probe-at]').forEach(element => element.removeAttribute('data-probe-at'));
  found.dataset.probeAt = '';
  const role = found.getAttribute('role');
  return found.getAttribute('aria-label') || (role === 'img' || role === 'grid' || found.tagName === 'INPUT' ? '' : text(found)) || '(nothing)';
}

function lineOf(item) {
  return [item.depth, item.role, String(item.name).replace(/[\t\n]/g, ' '), ...item.box, item.visible, item.enabled,
          item.row, item.column].join('\t');
}

// WebKit: the page's items, each with the role and name WebKit computes for it (WebDriver's
// computed role and label), where it computes one: a label's text is a node of its own in its
// tree, which WebDriver does not reach, and a grid cell's name comes from that text, which the
// computed label leaves out.
async function webkitSurface(page) {
  const {By} = require('selenium-webdriver');
  const items = await page.evaluate(pageSurface);
  const roles = {image: 'img'};
  const elements = await page.driver.findElements(By.css('[data-probe-item]'));
  await Promise.all(elements.map(async element => {
    const item = items[Number(await element.getAttribute('data-probe-item'))];
    if (!item || item.role === 'StaticText') return;
    const [role, name] = await Promise.all([element.getAriaRole().catch(() => ''), element.getAccessibleName().catch(() => '')]);
    if (role && role !== 'generic') item.role = roles[role] || role;
    if (name || item.role !== 'gridcell') item.name = name;
  }));
  return items.map(lineOf).join('\n');
}

async function webkitNameAt(page, x, y) {
  const {By} = require('selenium-webdriver');
  const fromPage = await page.evaluate(pageNameAt, [x, y]);
  const [element] = await page.driver.findElements(By.css('[data-probe-at]'));
  if (!element) return fromPage;
  const name = await element.getAccessibleName().catch(() => '');
  return name || fromPage;
}

// Chromium: the topmost element at the point, or the nearest of its ancestors the tree names.
async function chromiumNameAt(session, x, y) {
  const {backendNodeId} = await session.send('DOM.getNodeForLocation',
                                             {x: Math.round(x), y: Math.round(y), ignorePointerEventsNone: true});
  await session.send('Accessibility.enable');
  const {nodes} = await session.send('Accessibility.getPartialAXTree', {backendNodeId, fetchRelatives: true});
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  let node = nodes.find(candidate => candidate.backendDOMNodeId === backendNodeId);
  while (node) {
    if (!node.ignored && node.name && node.name.value) return node.name.value;
    const text = (node.childIds || []).map(id => byId.get(id)).find(child =>
      child && !child.ignored && child.role && child.role.value === 'StaticText');
    if (text && text.name && text.name.value) return text.name.value;
    node = node.parentId ? byId.get(node.parentId) : null;
  }
  return '(nothing)';
}

// How each engine reads the surface and takes a screenshot. A screenshot is a PNG of the box of
// the viewport asked for, or of the whole viewport (`whole`), at the display's pixels.
async function reader(engine, tab) {
  if (engine === 'chromium') {
    const session = await tab.context.newCDPSession(tab.page);
    return {
      surface: () => chromiumSurface(session),
      nameAt: (x, y) => chromiumNameAt(session, x, y),
      screenshot: async (x, y, width, height) => ({
        whole: false,
        png: (await tab.page.screenshot({clip: {x, y, width, height}, scale: 'device'})).toString('base64'),
      }),
    };
  }
  if (engine === 'firefox') {
    return {
      surface: async () => (await tab.evaluate(pageSurface)).map(lineOf).join('\n'),
      nameAt: (x, y) => tab.evaluate(pageNameAt, [x, y]),
      screenshot: async (x, y, width, height) => ({
        whole: false, png: await tab.page.screenshot({clip: {x, y, width, height}, encoding: 'base64'}),
      }),
    };
  }
  return {
    surface: () => webkitSurface(tab),
    nameAt: (x, y) => webkitNameAt(tab, x, y),
    // WebDriver's screenshot is the viewport's, whole.
    screenshot: async () => ({whole: true, png: await tab.driver.takeScreenshot()}),
  };
}

async function main() {
  const options = parse(process.argv.slice(2));
  const engine = engineName();
  let finish;
  const ended = new Promise(resolve => (finish = resolve));
  let opened;
  const ready = new Promise(resolve => (opened = resolve));
  const asked = async (kind, what) => {
    switch (kind) {
    case 'out':
      for (const [stream, line] of what) (stream === 2 ? process.stderr : process.stdout).write(line + '\n');
      return null;
    case 'exit':
      finish({code: Number(what)});
      return null;
    case 'failed':
      finish({code: 1, why: `the program did not start: ${what}`});
      return null;
    case 'error':
      finish({code: 1, why: `an error on the page: ${what}`});
      return null;
    case 'call': {
      const {tab, read} = await ready;
      const [a, b, c, d] = what.args;
      switch (what.what) {
      case 'press': return tab.press(a);
      case 'type': return tab.type(a);
      case 'click': return tab.click(a, b);
      case 'surface': return read.surface();
      case 'nameAt': return read.nameAt(a, b);
      case 'screenshot': return read.screenshot(a, b, c, d);
      }
      throw new Error(`no probe call ${what.what}`);
    }
    }
    throw new Error(`nothing to do with ${kind}`);
  };
  for (const name of options.pending) console.log(`[ NOT RUN  ] ${name}: not run for now in ${engine}`);
  const server = await serve(options, engine, asked);
  const browser = await launchEngine(engine);
  const timer = setTimeout(() => finish({code: 1, why: `the program had not ended after ${options.timeout} s`}),
                           options.timeout * 1000);
  try {
    const tab = await browser.newPage(VIEWPORT, options.scale);
    if (engine === 'chromium') tab.page.on('crash', () => finish({code: 1, why: 'the page crashed'}));
    const read = await reader(engine, tab);
    // The page's calls are answered once it has loaded: a driver takes one command at a time.
    const going = tab.goto(`http://127.0.0.1:${server.address().port}${PAGE}`).then(() => opened({tab, read}));
    const {code, why} = await Promise.race([ended, going.then(() => ended)]);
    if (why) console.error(why);
    process.exitCode = code;
  } finally {
    clearTimeout(timer);
    await browser.close().catch(() => {});
    server.close();
  }
}

main().catch(error => {
  console.error(error.stack || error);
  process.exitCode = 1;
});
