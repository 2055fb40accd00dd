#!/usr/bin/env node
// The browser package as someone who puts it on a web server meets it: the zip holds one folder
// with the page, the program, its files, the synthesiser with its soundfont, the page's faces, their
// licences, the app's manifest and icons, and nothing else; unpacked and served as it is by a plain static server,
// the game starts and sounds.
//
//   TORNAKEL_WEB_ZIP=tornakel-<version>-web.zip node tests/e2e/web/zip.js

'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const zip = path.resolve(process.env.TORNAKEL_WEB_ZIP);
const top = path.basename(zip, '.zip');
const FILES = [
  'index.html', 'start.js', 'tornakel.css', 'tornakel.js', 'tornakel.wasm', 'media.js', 'manifest.webmanifest',
  'offline.js', 'service-worker.js',
  'icons/tornakel-32.png', 'icons/tornakel-180.png', 'icons/tornakel-192.png', 'icons/tornakel-512.png',
  'File1.txt', 'vrolijk.mp3', 'champion.mid', 'README.txt',
  'libfluidsynth-2.4.6.js', 'js-synthesizer.min.js', 'TimGM6mb.sf2',
  'fonts/DejaVuSansCondensed.woff2', 'fonts/DejaVuSansCondensed-Bold.woff2', 'fonts/DejaVuSans.woff2',
  'fonts/DejaVuSans-Bold.woff2',
  'licences/tornakel.txt', 'licences/js-synthesizer.txt', 'licences/fluidsynth.txt', 'licences/TimGM6mb.txt',
  'licences/GPL-2.txt', 'licences/DejaVu.txt',
].map(name => `${top}/${name}`).sort();

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-zip-'));
execFileSync('python3', ['-m', 'zipfile', '-e', zip, folder]);
const unpacked = [];
(function walk(dir, prefix) {
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory())
      walk(path.join(dir, entry.name), name);
    else
      unpacked.push(name);
  }
})(folder, '');
assert.deepEqual(unpacked.sort(), FILES, 'the files in the zip');
for (const [licence, says] of [['fluidsynth.txt', /GNU LESSER GENERAL PUBLIC LICENSE\s+Version 2\.1/],
                               ['js-synthesizer.txt', /Redistribution and use in source and binary forms/],
                               ['TimGM6mb.txt', /Tim Brechbill/],
                               ['GPL-2.txt', /GNU GENERAL PUBLIC LICENSE\s+Version 2/],
                               ['DejaVu.txt', /Bitstream Vera is a trademark of Bitstream, Inc\./]])
  assert.match(fs.readFileSync(path.join(folder, top, 'licences', licence), 'utf8'), says, licence);

// The shared harness serves the folder TORNAKEL_SITE names.
process.env.TORNAKEL_SITE = path.join(folder, top);
const {run} = require('./browser');

run({
  async FromTheZip(open) {
    const game = await open();
    await game.started();
    assert.equal(await game.boxOpen(), false, 'no box at start: the files are all there');
    await game.page.waitForFunction(() => TornakelMedia.synthesiserReady(), null, {timeout: 30000});
    await game.control('Button4').click();
    // WebKit on a busy machine takes seconds to ready the music, and may hold its sound back
    // for a second or two more as the music joins it.
    await game.page.waitForFunction(() => TornakelMedia.level() > 0.01, null, {timeout: 15000});
  },
}).finally(() => fs.rmSync(folder, {recursive: true, force: true}));
