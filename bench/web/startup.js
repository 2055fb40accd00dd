#!/usr/bin/env node
// The page's start, measured in headless Chromium on the built site:
//
//   cmake --preset web-bench && cmake --build --preset web-bench
//   TORNAKEL_SITE=build/web-bench/site NODE_PATH=node_modules node bench/web/startup.js [ROUNDS]
//
// From navigation to the first frame that shows the board, in turn, each in a fresh browser, for:
//   - the game's page;
//   - the bare page: the same page with the bare program in the game's place (bench/web/BarePage.cpp,
//     built as the game is, in bare/ beside the site), which makes the same controls through the
//     page's calls and paints them, with no platform layer and no game: the floor of this toolchain
//     on this page;
//   - the page without a program, which paints the same 64 controls of the layout with a few lines
//     of script (the shapes and labels on a canvas, the entry boxes, buttons and the memo with the
//     text file as HTML controls);
//   - the game's page as it was before it kept itself for playing offline: offline.js served empty,
//     so that no service worker is registered, which shows what the worker costs a first visit.
// Medians and the game's ratio to each. What the page's code weighs gzipped is printed too, and
// where each program page's time goes: the medians of the moments its scripts have run, its code
// is compiled, the program starts and its window shows (the page's own marks).

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {launch, serve} = require('../../tests/e2e/web/browser');
const {watchForBoard} = require('./board');

const SITE = process.env.TORNAKEL_SITE;
const BARE = process.env.TORNAKEL_BARE || path.join(SITE || '', '..', 'bare');
const ROUNDS = Number(process.argv[2] || 11);
const FORM = path.join(__dirname, '..', '..', 'window', 'Unit1.form');

// The layout's controls with what painting them needs.
function controls() {
  const text = fs.readFileSync(FORM, 'latin1');
  return text.split(/\n\s*object /).slice(1).map(block => {
    const value = key => (block.match(new RegExp(`\\n\\s*${key} = (.*)`)) || [])[1];
    return {name: block.match(/^(\w+): (\w+)/)[1], kind: block.match(/^(\w+): (\w+)/)[2],
            left: Number(value('Left')), top: Number(value('Top')), width: Number(value('Width')),
            height: Number(value('Height')), caption: (value('Caption') || '').replace(/^'|'$/g, ''),
            circle: /Shape = stCircle/.test(block), size: Math.abs(Number(value('Font.Height') || -11))};
  }).filter(control => control.kind !== 'TMediaPlayer');
}

// The page without a program: what the game's page shows, painted by a few lines of script.
function scriptPage() {
  const list = JSON.stringify(controls());
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="tornakel.css"></head><body>
<div class="tornakel-window" style="width:961px;height:642px;background:#0066cc">
<div class="tornakel-surface" style="width:1049px;height:642px"><canvas width="1049" height="642"></canvas></div></div>
<script>
const controls = ${list};
fetch('File1.txt').then(r => r.text()).then(text => {
  const surface = document.querySelector('.tornakel-surface');
  const context = surface.querySelector('canvas').getContext('2d');
  context.fillStyle = '#0066cc';
  context.fillRect(0, 0, 1049, 642);
  for (const c of controls) {
    if (c.kind === 'TShape') {
      context.fillStyle = c.name === 'Shape43' ? '#f00' : c.name === 'Shape44' ? '#ff0' : '#fff';
      context.beginPath();
      if (c.circle) context.ellipse(c.left + c.width / 2, c.top + c.height / 2, c.width / 2 - 0.5, c.height / 2 - 0.5, 0, 0, 7);
      else context.rect(c.left + 0.5, c.top + 0.5, c.width - 1, c.height - 1);
      context.fill();
      context.stroke();
    } else if (c.kind === 'TLabel') {
      context.font = 'bold ' + c.size + 'px "DejaVu Sans"';
      context.fillStyle = '#0f0';
      context.fillText(c.caption, c.left, c.top + c.size);
    } else {
      const element = document.createElement(c.kind === 'TEdit' ? 'input' : c.kind === 'TButton' ? 'button' : 'textarea');
      element.className = 'tornakel-control';
      Object.assign(element.style, {left: c.left + 'px', top: c.top + 'px', width: c.width + 'px', height: c.height + 'px'});
      if (c.kind === 'TButton') element.textContent = c.caption;
      if (c.kind === 'TMemo') element.value = text;
      surface.append(element);
    }
  }
});
</script></body></html>`;
}

async function start(server, page) {
  const browser = await launch();
  try {
    const tab = await browser.newPage({viewport: {width: 1100, height: 760}});
    await tab.addInitScript(watchForBoard);
    await tab.goto(`http://127.0.0.1:${server.address().port}/${page}`);
    await tab.waitForFunction(() => window.boardShownAt !== undefined, null, {timeout: 30000});
    return await tab.evaluate(() => {
      const at = name => (performance.getEntriesByName(name)[0] || {startTime: NaN}).startTime;
      const scripts = performance.getEntriesByType('navigation')[0].domContentLoadedEventStart;
      return {board: window.boardShownAt, scripts, compiled: at('tornakel-compiled'), main: at('tornakel-main'),
              shown: at('tornakel-shown')};
    });
  } finally {
    await browser.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const program = ['tornakel.wasm', 'tornakel.js', 'start.js', 'media.js', 'offline.js', 'service-worker.js'];
  const weight = program.reduce((sum, name) =>
    sum + zlib.gzipSync(fs.readFileSync(path.join(SITE, name)), {level: 9}).length, 0);
  console.log(`page code gzipped (${program.join(' + ')}): ${(weight / 1000).toFixed(1)} kB`);
  const server = await serve([], {'bare.html': scriptPage()});
  // The same site with the bare program in the game's place.
  const bareServer = await serve([], {'tornakel.js': fs.readFileSync(path.join(BARE, 'tornakel.js')),
                                      'tornakel.wasm': fs.readFileSync(path.join(BARE, 'tornakel.wasm'))});
  const onlineServer = await serve([], {'offline.js': ''});
  const pages = {game: [], bare: [], script: [], online: []};
  for (let round = 0; round < ROUNDS; ++round) {
    pages.game.push(await start(server, ''));
    pages.bare.push(await start(bareServer, ''));
    pages.script.push(await start(server, 'bare.html'));
    pages.online.push(await start(onlineServer, ''));
  }
  server.close();
  bareServer.close();
  onlineServer.close();
  const list = values => values.map(v => v.toFixed(0)).join(', ');
  const board = name => pages[name].map(moments => moments.board);
  const names = {game: 'game page', bare: 'bare page (the bare program)', script: 'page without a program',
                 online: 'game page without its service worker'};
  for (const name of Object.keys(pages))
    console.log(`navigation to board shown, ${names[name]}: median ${median(board(name)).toFixed(0)} ms ` +
                `(${list(board(name))})`);
  console.log(`ratio to the bare page: ${(median(board('game')) / median(board('bare'))).toFixed(2)}x (target <= 1.3x)`);
  console.log(`ratio to the page without a program: ${(median(board('game')) / median(board('script'))).toFixed(2)}x`);
  console.log(`ratio to the game page without its service worker: ` +
              `${(median(board('game')) / median(board('online'))).toFixed(2)}x (target <= 1.0x: a first visit no slower)`);
  for (const name of ['game', 'bare']) {
    const moment = key => median(pages[name].map(p => p[key])).toFixed(0);
    console.log(`${names[name]}, medians from navigation: scripts run ${moment('scripts')} ms, code compiled ` +
                `${moment('compiled')} ms, program starts ${moment('main')} ms, window shown ${moment('shown')} ms, ` +
                `board on screen ${moment('board')} ms`);
  }
})().catch(error => {
  console.error(error);
  process.exit(1);
});
