#!/usr/bin/env node
// The page's sound, measured in headless Chromium on the built site:
//
//   node bench/web/sound.js [ROUNDS]      (TORNAKEL_SITE: the site's folder; NODE_PATH: node_modules)
//
// prints what the page's code weighs gzipped (the program's wasm and JavaScript, loaded before the
// window shows; the synthesiser apart, loaded after it), and how long the victory tune takes to
// sound after the winning move's button is pressed, once the soundfont is in: from the press to the
// first loud frame the page's sound sends to its output, as its clock places it.

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {Game} = require('../../tests/e2e/web/browser');

const SITE = process.env.TORNAKEL_SITE;
const ROUNDS = Number(process.argv[2] || 7);

function gzipped(names) {
  return names.reduce((sum, name) =>
    sum + zlib.gzipSync(fs.readFileSync(path.join(SITE, name)), {level: 9}).length, 0);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function firstTune() {
  const game = await Game.open();
  try {
    await game.started();
    await game.page.waitForFunction(() => TornakelMedia.synthesiserReady(), null, {timeout: 30000});
    for (let move = 0; move < 3; ++move) {
      await game.move(1, '1');
      await game.move(2, '2');
    }
    await game.control('Edit1').fill('1');
    await game.page.evaluate(() => {
      document.querySelector('[data-name="Button1"]').addEventListener('click', () => {
        window.pressedAt = performance.now();
      }, {capture: true, once: true});
    });
    await game.control('Button1').click();
    await game.page.waitForFunction(() => TornakelMedia.devices().some(device => device.firstHeard !== null));
    return await game.page.evaluate(() =>
      TornakelMedia.devices().find(device => device.firstHeard !== null).firstHeard - window.pressedAt);
  } finally {
    await game.close();
  }
}

(async () => {
  const program = ['tornakel.wasm', 'tornakel.js', 'start.js', 'media.js'];
  const synthesiser = ['libfluidsynth-2.4.6.js', 'js-synthesizer.min.js'];
  console.log(`page code gzipped (${program.join(' + ')}): ${(gzipped(program) / 1000).toFixed(1)} kB`);
  console.log(`synthesiser gzipped, loaded after the window shows (${synthesiser.join(' + ')}): ` +
              `${(gzipped(synthesiser) / 1000).toFixed(1)} kB`);
  const times = [];
  for (let round = 0; round < ROUNDS; ++round)
    times.push(await firstTune());
  console.log(`victory tune heard after the press, ${ROUNDS} pages: median ${median(times).toFixed(0)} ms, ` +
              `slowest ${Math.max(...times).toFixed(0)} ms (${times.map(t => t.toFixed(0)).join(', ')})`);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
