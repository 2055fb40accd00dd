#!/usr/bin/env node
// Where a program page's start goes, from Chromium's sampling profiler:
//
//   NODE_PATH=node_modules node bench/web/profile.js [ROUNDS] [SITE]
//
// Loads the site's page (SITE, else TORNAKEL_SITE) ROUNDS times, each in a fresh browser as
// bench/web/startup.js does, samples every 0.1 ms from navigation to the first frame that shows
// the board, and prints, summed over the rounds and divided by their number, the time of each
// function itself (self) and with what it calls (total) from the program's main to its window
// shown (the page's marks tornakel-main and tornakel-shown): the program's own work and the
// page's calls it makes. The site's module has no names; waits.py leaves the program with them,
// as it was linked, in build/<preset>/waits/tornakel/linked.wat, which a copy of the site takes:
//
//   cp -r build/web-bench/site /tmp/named && wasm-opt -g build/web-bench/waits/tornakel/linked.wat \
//       -o /tmp/named/tornakel.wasm
//
// The profiler itself slows the page: the figures are shares, not the bench's times.

'use strict';

const path = require('node:path');
const {chromium} = require('playwright-core');
const {LAUNCH} = require('../../tests/e2e/web/engines');
const {serve} = require('../../tests/e2e/web/browser');
const {watchForBoard} = require('./board');

const ROUNDS = Number(process.argv[2] || 5);
const SITE = process.argv[3] || process.env.TORNAKEL_SITE;

async function profileOnce(port) {
  const browser = await chromium.launch(LAUNCH);
  try {
    const context = await browser.newContext({viewport: {width: 1100, height: 760}});
    const page = await context.newPage();
    await page.addInitScript(watchForBoard);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', {interval: 100});
    await cdp.send('Profiler.start');
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => window.boardShownAt !== undefined, null, {timeout: 30000});
    const {profile} = await cdp.send('Profiler.stop');
    const marks = await page.evaluate(() => {
      const at = name => (performance.getEntriesByName(name)[0] || {startTime: NaN}).startTime;
      return {main: at('tornakel-main'), shown: at('tornakel-shown'),
              board: window.boardShownAt};
    });
    return {profile, marks};
  } finally {
    await browser.close();
  }
}

// The profile's clock is not the page's: the program's start is the first sample with the
// program's main on its stack, and its end lies as far after it as the page's marks are apart.
function attribute(profile, marks, self, total) {
  const nodes = new Map(profile.nodes.map(node => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes)
    for (const child of node.children || []) parent.set(child, node.id);
  const name = node => {
    const frame = node.callFrame;
    return `${frame.functionName || '(anonymous)'} ${frame.url ? path.basename(frame.url) : ''}`.trim();
  };
  // Sample times.
  const times = [];
  let t = profile.startTime;
  for (const delta of profile.timeDeltas) {
    t += delta;
    times.push(t);
  }
  // The start of main: the first sample whose stack holds a function named main (or __main_argc_argv).
  let mainAt = null;
  for (let i = 0; i < profile.samples.length && mainAt === null; ++i) {
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) {
      const fn = nodes.get(id).callFrame.functionName;
      if (fn === 'main' || fn === '__main_argc_argv' || fn === 'callMain') {
        mainAt = times[i];
        break;
      }
    }
  }
  if (mainAt === null) return 0;
  const end = mainAt + (marks.shown - marks.main) * 1000;
  let counted = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    if (times[i] < mainAt || times[i] > end) continue;
    const duration = (i + 1 < times.length ? times[i + 1] : times[i]) - times[i];
    counted += duration;
    const leaf = nodes.get(profile.samples[i]);
    self.set(name(leaf), (self.get(name(leaf)) || 0) + duration);
    const seen = new Set();
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) {
      const n = name(nodes.get(id));
      if (seen.has(n)) continue;
      seen.add(n);
      total.set(n, (total.get(n) || 0) + duration);
    }
  }
  return counted;
}

(async () => {
  const server = await serve([], {});
  server.site = path.resolve(SITE);
  const self = new Map();
  const total = new Map();
  let counted = 0;
  const spans = [];
  for (let round = 0; round < ROUNDS; ++round) {
    const {profile, marks} = await profileOnce(server.address().port);
    counted += attribute(profile, marks, self, total);
    spans.push(`${(marks.shown - marks.main).toFixed(1)}`);
  }
  server.close();
  console.log(`main to shown, ms: ${spans.join(', ')}; sampled ${(counted / 1000 / ROUNDS).toFixed(1)} ms a round`);
  const top = (map, count) => [...map].sort((a, b) => b[1] - a[1]).slice(0, count);
  console.log('\nself, ms a round:');
  for (const [n, us] of top(self, 45)) console.log(`${(us / 1000 / ROUNDS).toFixed(2).padStart(7)}  ${n}`);
  console.log('\ntotal, ms a round:');
  for (const [n, us] of top(total, 60)) console.log(`${(us / 1000 / ROUNDS).toFixed(2).padStart(7)}  ${n}`);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
