#!/usr/bin/env node
// The site as players keep a web game: installed from the browser as an app, and played offline
// once it has been opened, from any folder of a server.
//
//   node tests/e2e/web/app.js [Scenario...]
// TORNAKEL_SITE names the built site (build/web/site); NODE_PATH finds playwright-core. The
// browser's own word on installing and the manifest it read come through Chromium's DevTools
// protocol: these scenarios are Chromium's.

'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {EMPTY, run} = require('./browser');

const WEB = path.join(__dirname, '..', '..', '..', 'platform', 'web');
const WINNER = 'Speler rood heeft gewonnen!!';
const RED_WINS = ['.......', '.......', 'R......', 'RY.....', 'RY.....', 'RY.....'];

// Waits until `condition`, run in the page, gives true, for at most 30 s.
async function until(game, condition, what) {
  for (const deadline = Date.now() + 30000; !await game.page.evaluate(condition);) {
    if (Date.now() > deadline) assert.fail(`waited in vain for ${what}`);
    await game.page.waitForTimeout(50);
  }
}

// Once the site's worker has its copy of the site: the files it keeps, by their names in the site,
// in each of the browser's caches.
async function kept(game) {
  await until(game, async () => !!(await navigator.serviceWorker.getRegistration() || {}).active, 'the worker');
  return game.page.evaluate(async site => {
    const copies = {};
    for (const name of await caches.keys())
      copies[name] = (await (await caches.open(name)).keys()).map(request => request.url.slice(site.length));
    return copies;
  }, game.address);
}

// The network goes: the server answers nothing, and the browser says it is offline.
async function offline(game, gone = true) {
  game.server.down = gone;
  await game.page.context().setOffline(gone);
}

// Red wins in column 1, yellow meanwhile filling column 2.
async function redWins(game) {
  for (let move = 0; move < 3; ++move) {
    await game.move(1, '1');
    await game.move(2, '2');
  }
  await game.move(1, '1');
}

// A whole game, red winning, with the tune under the winner's box, and a new game after it.
async function playToTheTune(game) {
  await redWins(game);
  await game.box();
  await game.waitForCells(RED_WINS);
  await game.page.waitForFunction(() => TornakelMedia.level() > 0.01, null, {timeout: 30000})
    .catch(() => assert.fail('the victory tune sounds'));
  await game.answer(WINNER);
  await game.control('Button3').click();
  await game.waitForCells(EMPTY);
}

// The text file's first line, as the memo shows it.
async function firstLine(game) {
  return (await game.control('Memo1').inputValue()).split('\n')[0];
}

// What Chromium makes of the page as an app: why it cannot be installed (nothing when it can), and
// the manifest as it read it.
async function asAnApp(game) {
  const session = await game.page.context().newCDPSession(game.page);
  try {
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    const {url, errors, data} = await session.send('Page.getAppManifest');
    return {errors: installabilityErrors.map(error => error.errorId),
            manifest: {url, errors, data: data ? JSON.parse(data) : null}};
  } finally {
    await session.detach();
  }
}

const scenarios = {
  // In a player's browser (a profile of its own), the page can be installed as an app that starts
  // the game where it is served, in its own window, in the window's colours.
  async Installable(open) {
    const game = await open({profile: true});
    await game.started();
    const app = await asAnApp(game);
    assert.deepEqual(app.errors, [], 'why the browser would not install the page');
    assert.deepEqual(app.manifest.errors, [], 'what the browser found wrong in the manifest');
    const site = new URL('./', game.page.url()).href;
    const {data} = app.manifest;
    assert.equal(new URL(data.start_url, app.manifest.url).href, site, 'the app starts at the site');
    assert.equal(new URL(data.scope, app.manifest.url).href, site, "the app's pages are the site's");
    assert.deepEqual([data.name, data.display, data.theme_color, data.background_color],
                     ['Tornakel', 'standalone', '#0066cc', '#3a6ea5']);
    // Each icon the manifest names is a picture of the size it says.
    for (const icon of data.icons) {
      const size = await game.page.evaluate(async src => {
        const image = await createImageBitmap(await (await fetch(src)).blob());
        return `${image.width}x${image.height}`;
      }, new URL(icon.src, app.manifest.url).href);
      assert.equal(size, icon.sizes, icon.src);
    }
    assert.ok(data.icons.some(icon => icon.sizes === '192x192') && data.icons.some(icon => icon.sizes === '512x512'),
              'icons of 192 and 512 pixels');
  },

  // Opened once, the site plays with the network gone: the page, the program, the text file, the
  // music and the victory tune. The worker filled its copy from what the page had fetched.
  async Offline(open) {
    const game = await open({profile: true});
    await game.started();
    const copies = await kept(game);
    const [cache] = Object.keys(copies);
    assert.equal(Object.keys(copies).length, 1, 'one build kept');
    for (const name of ['index.html', 'start.js', 'tornakel.js', 'tornakel.wasm', 'File1.txt', 'vrolijk.mp3',
                        'champion.mid', 'media.js', 'libfluidsynth-2.4.6.js', 'js-synthesizer.min.js', 'TimGM6mb.sf2'])
      assert.ok(copies[cache].includes(name), `${name} kept`);
    assert.ok(!copies[cache].some(name => name === 'README.txt' || name.startsWith('licences/')),
              "the zip's own files left out");
    // The worker asked the server only whether the files the page had fetched were still the same
    // (the page itself it fetched by its name, index.html, where the browser had it by its folder's).
    const sent = game.server.sent.filter((name, i, all) => all.indexOf(name) !== i && name !== 'index.html');
    assert.deepEqual(sent, [], 'files sent twice on the first visit');

    await offline(game);
    await game.page.reload();
    await game.started();
    assert.match(await game.control('Memo1').inputValue(), /Tornakel/, 'the text file, offline');
    await playToTheTune(game);
    await game.control('Button4').click();
    await game.page.waitForFunction(() => TornakelMedia.level() > 0.01, null, {timeout: 5000})
      .catch(() => assert.fail('the music sounds, offline'));
    await game.control('Button5').click();
    // Started again offline, in a page of its own.
    await game.reopen();
    await game.started();
    await game.move(1, '4');
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', '...R...']);
  },

  // A new build of the site on the server: the page that finds it is still the old build, whole, and
// the next start is the new one, whole, with the old build's copy gone.
  async NewBuild(open) {
    const game = await open({profile: true});
    await game.started();
    const [before] = Object.keys(await kept(game));
    const built = fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-build-'));
    try {
      fs.cpSync(game.server.site, built, {recursive: true});
      fs.writeFileSync(path.join(built, 'File1.txt'), 'Een nieuwe versie van Tornakel\r\n');
      execFileSync(process.execPath, [path.join(WEB, 'make-worker.js'), path.join(WEB, 'page', 'service-worker.js'), built]);
      game.server.site = built;
      await game.reopen();
      await game.started();
      assert.match(await firstLine(game), /Tornakel/, 'the old build to the end');
      assert.doesNotMatch(await firstLine(game), /nieuwe versie/, 'the old build to the end');
      // Meanwhile the new build's worker has fetched its copy, and waits.
      await until(game, async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration.waiting !== null;
      }, "the new build's worker");
      const both = Object.keys(await kept(game));
      assert.deepEqual(both.length, 2, `the new build's copy beside the old one's: ${both}`);

      await game.reopen();
      await game.started();
      assert.equal(await firstLine(game), 'Een nieuwe versie van Tornakel', 'the next start is the new build');
      const after = Object.keys(await kept(game));
      assert.equal(after.length, 1, 'one build kept');
      assert.notEqual(after[0], before, 'the new build kept under a name of its own');
      await offline(game);
      await game.page.reload();
      await game.started();
      assert.equal(await firstLine(game), 'Een nieuwe versie van Tornakel', 'the new build, offline');
    } finally {
      fs.rmSync(built, {recursive: true, force: true});
    }
  },

  // The site in a folder of the server: the app starts there, and plays offline from there.
  async InAFolder(open) {
    const game = await open({profile: true, folder: '/games/tornakel/'});
    await game.started();
    assert.deepEqual((await asAnApp(game)).errors, [], 'why the browser would not install the page');
    const copies = await kept(game);
    assert.ok(Object.keys(copies)[0].includes('/games/tornakel/'), "the build's copy named by its folder");
    await offline(game);
    await game.reopen();
    await game.started();
    await playToTheTune(game);
  },

  // A server without the text file and the tune: the worker keeps neither, and the page says as it
  // does without it that they are not there, online and offline; once the server has them, so does
  // the page.
  async MissingFiles(open) {
    const game = await open({profile: true, withheld: ['File1.txt', 'champion.mid']});
    await game.answer('File not found.', {error: true});
    await game.started();
    const copies = await kept(game);
    const names = Object.values(copies)[0];
    assert.ok(names.includes('vrolijk.mp3') && !names.includes('File1.txt') && !names.includes('champion.mid'),
              `what the worker kept: ${names}`);
    const missing = async () => {
      await game.answer('File not found.', {error: true});
      await game.started();
      assert.equal(await game.control('Memo1').inputValue(), '');
      await redWins(game);
      await game.answer('No such file or directory.', {error: true});
    };
    await offline(game);
    await game.page.reload();
    await missing();
    await offline(game, false);
    await game.page.reload();
    await missing();
    game.server.withheld = [];
    await game.page.reload();
    await game.started();
    assert.match(await game.control('Memo1').inputValue(), /Tornakel/, 'the text file, once the server has it');
  },

  // Where the browser has no service workers (a page from a server by its name, without https), the
// game plays as it did.
  async WithoutWorkers(open) {
    const game = await open({host: 'tornakel.test'});
    await game.started();
    assert.equal(await game.page.evaluate(() => 'serviceWorker' in navigator), false, 'service workers in this page');
    await game.move(1, '4');
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', '...R...']);
  },
};

run(scenarios);
