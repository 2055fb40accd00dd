#!/usr/bin/env node
// The site as players keep a web game: installed from the browser as an app, played offline once
// it has been opened, from any folder of a server, and whole on a tablet or a phone.
//
//   node tests/e2e/web/app.js [Scenario...]
// TORNAKEL_SITE names the built site (build/web/site); NODE_PATH finds playwright-core. These
// scenarios are Chromium's, played through Playwright directly: the browser's own word on
// installing and the manifest it read come through its DevTools protocol, and they need what only
// its driver gives, a profile kept as a player's, a tablet's or a phone's screen, and the network
// taken away. With TORNAKEL_SCREENSHOTS set to a folder, Screens leaves there what each screen
// shows.

'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');
const {EMPTY, Game, LAUNCH, run, serve} = require('./browser');

// The game in Chromium, opened as the shared harness opens it, with more of a player's browser.
class AppGame extends Game {
  // `profile` opens it in a browser with a profile of its own, as a player's is (Playwright's own
  // are like a private window's, where nothing can be installed), rather than a private one;
  // `folder` has the server serve the site there; `screen` gives the page the screen of a tablet or
  // a phone ({width, height, scale: its pixels to the page's, touch: a touch screen and a mobile
  // browser's viewport}); `host` is a name the browser finds the server at, other than this
  // machine's own.
  static async open({withheld = [], replaced = {}, held = [], profile = false, folder = '/', screen = null,
                     host = null} = {}) {
    const game = new AppGame();
    game.server = await serve(withheld, replaced, held);
    game.server.folder = folder;
    const page = screen
      ? {viewport: {width: screen.width, height: screen.height}, deviceScaleFactor: screen.scale,
         hasTouch: !!screen.touch, isMobile: !!screen.touch}
      : {viewport: {width: 1100, height: 760}, deviceScaleFactor: 1};
    const named = host ? [`--host-resolver-rules=MAP ${host} 127.0.0.1`] : [];
    const launch = {...LAUNCH, args: [...LAUNCH.args, ...named]};
    if (profile) {
      game.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-profile-'));
      game.browser = await chromium.launchPersistentContext(game.profile, {...launch, ...page});
      game.page = game.browser.pages()[0] || await game.browser.newPage();
    } else {
      game.browser = await chromium.launch(launch);
      game.page = await game.browser.newPage(page);
    }
    game.address = `http://${host || '127.0.0.1'}:${game.server.address().port}${folder}`;
    game.problems = [];
    game.watch();
    await game.page.goto(game.address);
    return game;
  }

  // What the page does not catch is taken down, and is a failure at the end.
  watch() {
    this.page.on('pageerror', error => this.problems.push(String(error)));
  }

  // The player closes the page and opens it again in the same browser (one with a profile), `pause`
  // milliseconds later.
  async reopen(pause = 0) {
    const context = this.page.context();
    await this.page.close();
    await new Promise(resolve => setTimeout(resolve, pause));
    this.page = await context.newPage();
    this.watch();
    await this.page.goto(this.address);
  }

  async close() {
    this.closed = true;
    await this.browser.close();
    if (this.profile) fs.rmSync(this.profile, {recursive: true, force: true});
    await new Promise(resolve => this.server.close(resolve));
    assert.deepEqual(this.problems, [], 'errors on the page');
  }
}

// Each scenario opens its games with AppGame.open in place of the shared harness's opener: they
// are closed after it, and where it fails, the last one's page is left as web-app-<scenario>.png in
// the current folder.
function opening(scenarios) {
  const wrapped = {};
  for (const [name, scenario] of Object.entries(scenarios)) {
    wrapped[name] = async () => {
      const games = [];
      try {
        await scenario(async options => {
          games.push(await AppGame.open(options));
          return games[games.length - 1];
        });
      } catch (error) {
        const last = games[games.length - 1];
        if (last && !last.closed) {
          const file = path.resolve(`web-app-${name}.png`);
          await last.page.screenshot({path: file}).catch(() => {});
          console.log(`the page is in ${file}`);
        }
        for (const game of games.filter(game => !game.closed)) {
          await game.browser.close().catch(() => {});
          if (game.profile) fs.rmSync(game.profile, {recursive: true, force: true});
          game.server.close();
        }
        throw error;
      }
      for (const game of games.filter(game => !game.closed)) await game.close();
    };
  }
  return wrapped;
}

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
  return (await game.control('Memo1').innerText()).split('\n')[0];
}

// The screens of tablets and phones, each way up: their size in the page's pixels, two of the
// screen's to each, touch.
const SCREENS = [[1024, 768], [768, 1024], [844, 390], [390, 844]]
  .map(([width, height]) => ({width, height, scale: 2, touch: true}));
// The window's inside and the page's margin around it.
const WINDOW = {width: 961, height: 642, margin: 16};
const PLAYERS = ['Edit1', 'Button1', 'Edit2', 'Button2', 'Button3', 'Button4', 'Button5'];

// What the screen shows of the window: its place and scale, the canvas's pixels, and where each of
// the players' controls is, on the screen and inside the window's own scrolled view.
async function onScreen(game) {
  return game.page.evaluate(names => {
    const block = document.querySelector('.tornakel-window');
    const canvas = block.querySelector('canvas');
    const seen = block.getBoundingClientRect();
    const inside = {left: seen.left + block.clientLeft, top: seen.top + block.clientTop,
                    right: seen.left + (block.clientLeft + block.clientWidth) * seen.width / block.offsetWidth,
                    bottom: seen.top + (block.clientTop + block.clientHeight) * seen.height / block.offsetHeight};
    const controls = {};
    for (const name of names) {
      const box = block.querySelector(`[data-name="${name}"]`).getBoundingClientRect();
      const shown = Math.max(0, Math.min(box.right, inside.right) - Math.max(box.left, inside.left)) *
                    Math.max(0, Math.min(box.bottom, inside.bottom) - Math.max(box.top, inside.top));
      controls[name] = {box: [box.left, box.top, box.right, box.bottom], shown: shown / (box.width * box.height)};
    }
    return {page: [document.documentElement.clientWidth, document.documentElement.clientHeight],
            scrolls: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
            window: [seen.left, seen.top, seen.width, seen.height], canvas: canvas.width, layout: canvas.offsetWidth,
            surface: block.querySelector('.tornakel-surface').getBoundingClientRect().toJSON(), controls};
  }, PLAYERS);
}

// The colours of the screenshot's pixels at `points` of the page.
async function pixels(game, points) {
  const png = (await game.page.screenshot()).toString('base64');
  return game.page.evaluate(async ([png, points]) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
    context.drawImage(image, 0, 0);
    const k = image.width / document.documentElement.clientWidth;
    const at = ([x, y]) => context.getImageData(Math.floor(x * k), Math.floor(y * k), 1, 1).data;
    return points.map(point => Array.from(at(point).slice(0, 3)).join());
  }, [png, points]);
}

// The window whole on the screen: the page the screen's own width (not a desktop's, shrunk) and
// not scrolling, the window scaled to fit it with its margin (not at all when it fits as it is),
// the canvas with a pixel for each of the screen's, every box and button of the players in sight
// (the window scrolls sideways at start, as on a desktop: a control at its edge may be partly
// beneath it), and the board's 42 cells white on the screen where the window has them.
async function assertWhole(game, screen) {
  const seen = await onScreen(game);
  const {width, height} = screen;
  const fit = Math.min(1, width / (WINDOW.width + 2 * WINDOW.margin), height / (WINDOW.height + 2 * WINDOW.margin));
  assert.deepEqual(seen.page, [width, height], "the page's size");
  assert.deepEqual(seen.scrolls, [width, height], 'the page scrolls');
  const near = (a, b) => Math.abs(a - b) < 0.5;
  assert.ok(near(seen.window[0], WINDOW.margin * fit) && near(seen.window[1], WINDOW.margin * fit) &&
            near(seen.window[2], WINDOW.width * fit) && near(seen.window[3], WINDOW.height * fit),
            `the window at ${seen.window}, scaled by ${fit}`);
  assert.equal(seen.canvas, Math.round(seen.layout * screen.scale * fit), "the canvas's pixels");
  assert.ok(seen.window[0] + seen.window[2] <= width && seen.window[1] + seen.window[3] <= height,
            'the window on the screen');
  for (const [name, control] of Object.entries(seen.controls))
    assert.ok(control.shown >= 0.5, `${name} in sight in the window: ${control.shown} of it at ${control.box}`);
  const cells = [];
  for (let row = 0; row < 6; ++row)
    for (let column = 0; column < 7; ++column)
      cells.push([seen.surface.x + (248 + 64 * column) * fit, seen.surface.y + (192 + 64 * row) * fit]);
  const colours = await pixels(game, cells);
  assert.deepEqual(colours, cells.map(() => '255,255,255'), 'the board on the screen');
}

// A move made by taps: the player's box, the column typed on the screen's keyboard, the button.
async function tapMove(game, player, column) {
  await game.control(`Edit${player}`).tap();
  await game.page.keyboard.type(String(column));
  await game.control(`Button${player}`).tap();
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
    // Whatever else the page fetched of the site (its faces, its icon) is kept too.
    const fetched = await game.page.evaluate(site => performance.getEntriesByType('resource')
      .map(entry => entry.name).filter(name => name.startsWith(site)).map(name => name.slice(site.length)), game.address);
    assert.deepEqual(fetched.filter(name => !copies[cache].includes(name)), [], 'fetched by the page but not kept');
    // The worker was only asked for once the window was on the screen.
    const shown = await game.page.evaluate(() =>
      performance.timeOrigin + performance.getEntriesByName('tornakel-shown')[0].startTime);
    const worker = game.server.asked.find(request => request.name === '/service-worker.js');
    assert.ok(worker.at >= shown, `the worker asked for ${worker.at - shown} ms after the window showed`);
    // The worker asked the server only whether the files the page had fetched were still the same
    // (the page itself it fetched by its name, index.html, where the browser had it by its folder's).
    const sent = game.server.sent.filter((name, i, all) => all.indexOf(name) !== i && name !== 'index.html');
    assert.deepEqual(sent, [], 'files sent twice on the first visit');

    await offline(game);
    await game.page.reload();
    await game.started();
    assert.match(await game.control('Memo1').innerText(), /Tornakel/, 'the text file, offline');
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
      execFileSync(process.execPath,
                   [path.join(WEB, 'make-worker.js'), path.join(WEB, 'page', 'service-worker.js'), built]);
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

      // The old build's worker lets go once its last page is closed, a moment after: a start within
      // that moment is still the old build, whole.
      for (let start = 0; ; ++start) {
        await game.reopen(start * 100);
        await game.started();
        if (await firstLine(game) !== 'Zo speel je Tornakel' || start === 10) break;
      }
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
      assert.equal(await game.control('Memo1').innerText(), '');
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
    assert.match(await game.control('Memo1').innerText(), /Tornakel/, 'the text file, once the server has it');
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

  // The window whole on each screen, and fitted anew when the screen is turned.
  async Screens(open) {
    for (const screen of SCREENS) {
      const game = await open({screen});
      await game.started();
      await assertWhole(game, screen);
      if (process.env.TORNAKEL_SCREENSHOTS)
        await game.page.screenshot(
          {path: path.join(process.env.TORNAKEL_SCREENSHOTS, `web-${screen.width}x${screen.height}.png`)});
      if (screen.width === 844) {
        const turned = {...screen, width: screen.height, height: screen.width};
        await game.page.setViewportSize({width: turned.width, height: turned.height});
        await game.page.waitForTimeout(100);
        await assertWhole(game, turned);
      }
      await game.close();
    }
  },

  // On a phone, upright and held sideways, a game played by taps alone: each tap presses what it
  // is over.
  async Taps(open) {
    for (const screen of SCREENS.filter(screen => screen.width < 800)) {
      const game = await open({screen});
      await game.started();
      let board = EMPTY;
      for (const [player, column] of [[1, 1], [2, 2], [1, 1], [2, 2], [1, 1], [2, 2]]) {
        await tapMove(game, player, column);
        const rows = board.map(row => row.split(''));
        rows[rows.map(row => row[column - 1]).lastIndexOf('.')][column - 1] = player === 1 ? 'R' : 'Y';
        board = rows.map(row => row.join(''));
        await game.waitForCells(board);
      }
      await tapMove(game, 1, 1);
      const box = await game.box();
      assert.equal(box.text, WINNER);
      await game.page.locator('dialog.tornakel-box[open] button').tap();
      await game.page.waitForFunction(() => !document.querySelector('dialog.tornakel-box[open]'));
      await game.waitForCells(RED_WINS);
      await game.control('Button3').tap();
      await game.waitForCells(EMPTY);
      await game.close();
    }
  },
};

run(opening(scenarios));
