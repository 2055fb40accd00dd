#!/usr/bin/env node
// Runs a test program built for the browser whole, in a page of headless Chromium: the program's
// output is relayed line by line and its exit code is this one's; an error on the page, or a
// program that has not ended in time, fails it.
//
//   node tests/e2e/web/program.js [--scale N] [--timeout SECONDS] PROGRAM.js [ARGUMENT...]
// TORNAKEL_SITE names the built site (build/web/site), whose style and media devices the page
// uses as the game's page does; NODE_PATH finds playwright-core.
//
// The program reaches the browser through `window.tornakelProbe`, whose functions it awaits with
// its stack suspended (tests/probe/web/Probe.cpp): keys pressed and text typed on the keyboard,
// a press of the mouse, a screenshot, and the surface read from the browser's accessibility tree.

'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {launch} = require('./browser');

const SITE = process.env.TORNAKEL_SITE;
const VIEWPORT = {width: 1100, height: 760};
const PAGE = '/site/test-program.html';
const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.sf2': 'application/octet-stream'};

function parse(argv) {
  const options = {scale: 1, timeout: 600, program: null, args: []};
  for (let i = 0; i < argv.length; ++i) {
    if (!options.program && argv[i] === '--scale') options.scale = Number(argv[++i]);
    else if (!options.program && argv[i] === '--timeout') options.timeout = Number(argv[++i]);
    else if (!options.program) options.program = path.resolve(argv[i]);
    else options.args.push(argv[i]);
  }
  if (!options.program) throw new Error('no test program named');
  return options;
}

// The page that starts the program: the game's own page (its style, its faces, its media devices
// and its way of fetching files), with the test program in place of the game's and a start of its
// own, once the window's faces are in as the game's start has them. The files it asks for: the
// program's own folder under /program/, the site's under /site/, where the page itself is, so
// that the site's scripts find what they load as on the game's page.
function page(options) {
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
  print: line => console.log(line),
  printErr: line => console.error(line),
  onExit: code => window.tornakelExit(code),
})).catch(error => window.tornakelFailed(String(error && error.stack || error)));
</script>
</body>`;
  // Without the game's program, its start and its offline keeping.
  return site.replace(/<script src="(tornakel|start|offline)\.js"[^>]*><\/script>\n?/g, '')
    .replace('<link rel="manifest" href="manifest.webmanifest">', '')
    .replace('</body>', start);
}

function serve(options) {
  const roots = {'/program/': path.dirname(options.program), '/site/': SITE};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name === PAGE) {
      response.writeHead(200, {'Content-Type': TYPES['.html']}).end(page(options));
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

// ---- the browser's accessibility tree, as a screen reader reads it ----

async function boxOf(session, backendNodeId) {
  try {
    const {model} = await session.send('DOM.getBoxModel', {backendNodeId});
    return [model.border[0], model.border[1], model.width, model.height];
  } catch (error) {
    return null;
  }
}

// The window's surface (the block the program marked): its painted items and then its windowed
// controls, a grid's cells after it one deeper; each line depth, role, name, left, top, width,
// height, visible and enabled, tab-separated, the box in the surface's pixels.
async function surface(session) {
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
  return withHidden(session, lines).then(all => all.join('\n'));
}

// A hidden item is not in the tree at all: a reader finds nothing of it. It is listed where the
// page keeps it among the painted items, as not visible, so that the tests see what is hidden
// rather than only what is not there.
async function withHidden(session, lines) {
  const {result} = await session.send('Runtime.evaluate', {returnByValue: true, expression: `(() => {
    const access = document.querySelector('[data-probe] .tornakel-access');
    return Array.from(access ? access.children : [], element => ({
      hidden: element.hidden, role: element.getAttribute('role') || '',
      name: element.getAttribute('aria-label') || element.textContent,
      box: [element.style.left, element.style.top, element.style.width, element.style.height].map(v => parseInt(v, 10) || 0),
    }));
  })()`});
  const roles = {'': 'StaticText', img: 'image', grid: 'grid'};
  const merged = [];
  let at = 0;
  const takeItem = () => {
    if (at >= lines.length) return;
    merged.push(lines[at++]);
    while (at < lines.length && lines[at].startsWith('1\t')) merged.push(lines[at++]);
  };
  for (const element of result.value || []) {
    if (element.hidden)
      merged.push([0, roles[element.role] || element.role, element.name.replace(/[\t\n]/g, ' '), ...element.box, 0, 1].join('\t'));
    else
      takeItem();
  }
  while (at < lines.length) merged.push(lines[at++]);
  return merged;
}

// The name of what a reader finds at a point of the page: the topmost element there, or the
// nearest of its ancestors the tree names.
async function nameAt(session, x, y) {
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

async function main() {
  const options = parse(process.argv.slice(2));
  const server = await serve(options);
  const browser = await launch();
  let finish;
  const ended = new Promise(resolve => (finish = resolve));
  const timer = setTimeout(() => finish({code: 1, why: `the program had not ended after ${options.timeout} s`}),
                           options.timeout * 1000);
  try {
    const tab = await browser.newPage({viewport: VIEWPORT, deviceScaleFactor: options.scale});
    const session = await tab.context().newCDPSession(tab);
    tab.on('console', message => {
      const line = message.text();
      (message.type() === 'error' || message.type() === 'warning' ? process.stderr : process.stdout).write(line + '\n');
    });
    tab.on('pageerror', error => {
      // The program's end is thrown through the page once onExit has been told.
      if (/ExitStatus|Program terminated with exit\(/.test(String(error))) return;
      finish({code: 1, why: `an error on the page: ${error.stack || error}`});
    });
    tab.on('crash', () => finish({code: 1, why: 'the page crashed'}));
    await tab.exposeFunction('tornakelExit', code => finish({code}));
    await tab.exposeFunction('tornakelFailed', why => finish({code: 1, why: `the program did not start: ${why}`}));
    await tab.exposeFunction('tornakelProbeCall', async (what, ...args) => {
      switch (what) {
      case 'press': return tab.keyboard.press(args[0]);
      case 'type': return tab.keyboard.type(args[0]);
      case 'click': return tab.mouse.click(args[0], args[1]);
      case 'surface': return surface(session);
      case 'nameAt': return nameAt(session, args[0], args[1]);
      case 'screenshot':
        return (await tab.screenshot({clip: {x: args[0], y: args[1], width: args[2], height: args[3]}, scale: 'device'}))
          .toString('base64');
      }
      throw new Error(`no probe call ${what}`);
    });
    await tab.addInitScript(() => {
      window.tornakelProbe = {
        press: key => window.tornakelProbeCall('press', key),
        type: text => window.tornakelProbeCall('type', text),
        click: (x, y) => window.tornakelProbeCall('click', x, y),
        surface: () => window.tornakelProbeCall('surface'),
        nameAt: (x, y) => window.tornakelProbeCall('nameAt', x, y),
        screenshot: (x, y, width, height) => window.tornakelProbeCall('screenshot', x, y, width, height),
      };
    });
    await tab.goto(`http://127.0.0.1:${server.address().port}${PAGE}`);
    const {code, why} = await ended;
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
