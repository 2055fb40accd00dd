// The game's page in a browser, driven as a player plays it: a static server for the built site
// (with files held back where a scenario needs that), one of the three engines of engines.js
// (TORNAKEL_ENGINE: chromium, firefox or webkit), and what a player sees and hears of the page read
// back. A scenario is written once, against the page driver here, and plays in every engine.

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const {LAUNCH, engineName, launchEngine} = require('./engines');

const SITE = process.env.TORNAKEL_SITE;
// The layout's client size, plus the page's margin around the window.
const VIEWPORT = {width: 1100, height: 760};

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.txt': 'text/plain', '.mp3': 'audio/mpeg', '.mid': 'audio/midi',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2'};

// Serves the site's folder on 127.0.0.1, all but the files named in `withheld`, and the files
// named in `replaced` with the content given there. The files named in `held` are answered only
// once `server.release()` is called. `server.folder` is where the site is on the server (its top,
// '/', unless set), `server.site` the folder served, `server.withheld` what it lacks, and while
// `server.down` is set the server answers nothing, each connection dropped, as a network that is
// gone. As any static server, it says when a file was last changed, and sends it again only when
// it has changed since (304 Not Modified otherwise); `server.sent` lists the files sent whole, as
// they are sent, and `server.asked` every request, with when it came (Date.now()). `prelude`, when
// given, is a script the page runs before its own (the tests' listeners), put at the top of the
// site's index.html.
function serve(withheld = [], replaced = {}, held = [], prelude = null) {
  let released = null;
  const releasing = new Promise(resolve => (released = resolve));
  const server = http.createServer(async (request, response) => {
    if (server.down) {
      request.socket.destroy();
      return;
    }
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    server.asked.push({name, at: Date.now()});
    if (!name.startsWith(server.folder)) {
      response.writeHead(404).end();
      return;
    }
    name = name.slice(server.folder.length - 1);
    if (name.endsWith('/')) name += 'index.html';
    const site = server.site;
    const file = path.join(site, path.normalize(name));
    const relative = path.relative(site, file).split(path.sep).join('/');
    if (!file.startsWith(site + path.sep) || server.withheld.includes(path.basename(file))) {
      response.writeHead(404).end();
      return;
    }
    if (held.includes(path.basename(file))) await releasing;
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    if (path.basename(file) in replaced) {
      server.sent.push(relative);
      response.writeHead(200, {'Content-Type': type});
      response.end(replaced[path.basename(file)]);
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404).end();
        return;
      }
      const modified = stat.mtime.toUTCString();
      if (request.headers['if-modified-since'] === modified) {
        response.writeHead(304, {'Last-Modified': modified}).end();
        return;
      }
      server.sent.push(relative);
      if (prelude && relative === 'index.html') {
        const page = fs.readFileSync(file, 'utf8').replace(/<head>/i, `<head>\n<script>${prelude}</script>`);
        response.writeHead(200, {'Content-Type': type, 'Last-Modified': modified});
        response.end(page);
        return;
      }
      response.writeHead(200, {'Content-Type': type, 'Content-Length': stat.size, 'Last-Modified': modified});
      fs.createReadStream(file).pipe(response);
    });
  });
  server.release = released;
  server.folder = '/';
  server.site = SITE;
  server.withheld = withheld;
  server.down = false;
  server.sent = [];
  server.asked = [];
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's headless Chromium through playwright-core, as a browser of the caller's own (the
// benchmarks', the probe's and the app scenarios'), launched with LAUNCH.
async function launch() {
  return (await launchEngine('chromium')).browser;
}

// What the tests take down in the page, from before its own scripts run: the page's errors (what
// it does not catch), and the beeps (every tone it starts through Web Audio).
function listeners() {
  window.tornakelProblems = [];
  window.addEventListener('error', event => window.tornakelProblems.push(String(event.error || event.message)));
  window.addEventListener('unhandledrejection', event => window.tornakelProblems.push(String(event.reason)));
  window.tornakelBeeps = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function(...args) {
    window.tornakelBeeps += 1;
    return start.apply(this, args);
  };
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// An element of the page, found anew by its selector at each use (the first that matches).
class Locator {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  read(fn) {
    return this.page.evaluate(({selector, source}) => {
      const element = document.querySelector(selector);
      const visible = element ? (() => {
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
      })() : false;
      const box = element ? element.getBoundingClientRect() : null;
      return {
        count: document.querySelectorAll(selector).length, visible,
        enabled: element ? !element.disabled : false,
        value: element && 'value' in element ? element.value : null,
        text: element ? element.textContent : null,
        // As it shows: WebKit ends the text of block children with a line break, the others do not.
        shownText: element ? element.innerText.replace(/\n$/, '') : null,
        box: box ? {x: box.x, y: box.y, width: box.width, height: box.height} : null,
      }[source];
    }, {selector: this.selector, source: fn});
  }

  count() { return this.read('count'); }
  isVisible() { return this.read('visible'); }
  isEnabled() { return this.read('enabled'); }
  inputValue() { return this.read('value'); }
  textContent() { return this.read('text'); }
  innerText() { return this.read('shownText'); }
  boundingBox() { return this.read('box'); }

  // Waits until the element is there and shown ('visible'), there ('attached') or gone ('detached').
  async waitFor({state = 'visible', timeout = 30000} = {}) {
    const wanted = {visible: ['visible', true], attached: ['count', c => c > 0], detached: ['count', c => c === 0]}[state];
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.read(wanted[0]);
      if (typeof wanted[1] === 'function' ? wanted[1](value) : value === wanted[1]) return;
      if (Date.now() > deadline) throw new Error(`${this.selector} is not ${state} after ${timeout} ms`);
      await sleep(20);
    }
  }

  // The text of an entry box replaced as a player does it: a press in it, its text selected, and
  // the new one typed.
  async fill(text) {
    await this.click();
    await this.page.evaluate(selector => document.querySelector(selector).select(), this.selector);
    await this.page.keyboard.type(text);
  }

  // A press of the mouse in the element's middle, as a player makes it: once it is shown, brought
  // into view if it is not.
  async click() {
    await this.waitFor();
    const box = await this.page.evaluate(selector => {
      const element = document.querySelector(selector);
      const box = element.getBoundingClientRect();
      if (box.left < 0 || box.top < 0 || box.right > innerWidth || box.bottom > innerHeight)
        element.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const shown = element.getBoundingClientRect();
      return {x: shown.x, y: shown.y, width: shown.width, height: shown.height};
    }, this.selector);
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

// The page as a scenario drives it, whatever engine shows it: the engine's own driver does the
// input, the scripts and the screenshots, and what is read and waited for is built on those.
class Page {
  constructor(driver, viewport) {
    this.driver = driver;
    this.viewport = viewport;
    this.mouse = {click: (x, y) => driver.click(x, y)};
    this.keyboard = {press: key => driver.press(key), type: text => driver.type(text)};
  }

  goto(url) { return this.driver.goto(url); }
  evaluate(fn, arg) { return this.driver.evaluate(fn, arg); }
  locator(selector) { return new Locator(this, selector); }
  title() { return this.evaluate(() => document.title); }
  viewportSize() { return this.viewport; }
  waitForTimeout(ms) { return sleep(ms); }

  // Waits until `fn(arg)`, run in the page, gives a true value, and gives that.
  async waitForFunction(fn, arg, {timeout = 30000, polling = 20} = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waited ${timeout} ms in vain for ${fn}`);
      await sleep(polling);
    }
  }

  async screenshot({path: file} = {}) {
    const png = await this.driver.screenshot();
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  // The accessibility tree as the engine gives it to a screen reader: `count(role, name)` counts
  // the nodes with that role (and that name, when one is given); `names(role)` lists the names of
  // those with the role in the tree's order, where the engine lists its nodes (null where it only
  // finds them).
  async accessibility() {
    if (this.driver.accessibleNodes) {
      const nodes = await this.driver.accessibleNodes();
      const having = (role, name) => nodes.filter(node => node.role === role && (name === undefined || node.name === name));
      return {count: async (role, name) => having(role, name).length, names: async role => having(role).map(node => node.name)};
    }
    return {count: (role, name) => this.driver.accessibleCount(role, name), names: async () => null};
  }

  close() { return this.driver.close(); }
}

const CELL = {'255,255,255': '.', '255,0,0': 'R', '255,255,0': 'Y'};

// The engine of this test program, launched at its first page and shared by all its scenarios
// (run's); a page opened outside run has the engine to itself, closed with it.
let engine = null;
let running = false;

class Game {
  // Opens the page; `withheld` names the site's files the server does not have, `replaced` gives
  // others of them another content, `held` those it sends only at `game.server.release()`.
  // `scale` is a desktop display's: 2 for a HiDPI screen, or a player zoomed in to 200 %.
  // `prelude` is a script of the test's own, run before the page's. `ownBrowser` opens it in a
  // browser of its own, started now (with the environment this process has now) and closed with
  // the page.
  static async open({withheld = [], replaced = {}, held = [], scale = 1, prelude = '', ownBrowser = false} = {}) {
    const game = new Game();
    game.engine = engineName();
    game.server = await serve(withheld, replaced, held, `(${listeners})();${prelude}`);
    if (ownBrowser) game.ownBrowser = await launchEngine(game.engine);
    else if (!engine) engine = await launchEngine(game.engine);
    game.page = new Page(await (game.ownBrowser || engine).newPage(VIEWPORT, scale), {...VIEWPORT});
    await game.page.goto(`http://127.0.0.1:${game.server.address().port}/`);
    return game;
  }

  async problems() {
    return (await this.page.evaluate(() => window.tornakelProblems)) || [];
  }

  // Once: a scenario that closes its page itself leaves nothing for run to close.
  async close() {
    if (this.closed) return;
    this.closed = true;
    const problems = await this.problems();
    await this.page.close();
    if (this.ownBrowser) {
      await this.ownBrowser.close();
    } else if (!running) {
      await engine.close();
      engine = null;
    }
    // A held file's request may still be open, and a browser may keep its connections past the
    // page: the server waits for neither.
    this.server.closeAllConnections();
    await new Promise(resolve => this.server.close(resolve));
    assert.deepEqual(problems, [], 'errors on the page');
  }

  control(name) {
    return this.page.locator(`.tornakel-window [data-name="${name}"]`);
  }

  // The window is there once its board has been painted.
  async started() {
    await this.page.waitForFunction(() => {
      const canvas = document.querySelector('.tornakel-window canvas');
      if (!canvas || canvas.closest('.tornakel-window').style.display === 'none') return false;
      // The canvas has a pixel for each of the screen's, more or fewer than the layout's.
      const k = canvas.width / canvas.offsetWidth;
      const [r, g, b] = canvas.getContext('2d').getImageData(Math.round(248 * k), Math.round(192 * k), 1, 1).data;
      // And what a screen reader finds there, described just after the window's first frame.
      return r === 255 && g === 255 && b === 255 && document.querySelector('.tornakel-access').childElementCount > 0;
    });
  }

  // The board as six strings, top row first: "." white, "R" red, "Y" yellow, "?" other.
  async cells() {
    const colours = await this.page.evaluate(() => {
      const canvas = document.querySelector('.tornakel-window canvas');
      const context = canvas.getContext('2d');
      const k = canvas.width / canvas.offsetWidth;
      const at = value => Math.round(value * k);
      const rows = [];
      for (let row = 0; row < 6; ++row) {
        const line = [];
        for (let column = 0; column < 7; ++column)
          line.push(Array.from(context.getImageData(at(248 + 64 * column), at(192 + 64 * row), 1, 1).data.slice(0, 3)).join());
        rows.push(line);
      }
      return rows;
    });
    return colours.map(row => row.map(colour => CELL[colour] || '?').join(''));
  }

  async waitForCells(expected) {
    const deadline = Date.now() + 5000;
    for (;;) {
      const cells = await this.cells();
      if (JSON.stringify(cells) === JSON.stringify(expected) || Date.now() > deadline) {
        assert.deepEqual(cells, expected, 'the board on the canvas');
        return;
      }
      await sleep(20);
    }
  }

  // Whose turn it is: the player whose button is enabled.
  async turn() {
    const one = await this.control('Button1').isEnabled();
    const two = await this.control('Button2').isEnabled();
    assert.notEqual(one, two, 'exactly one player button is enabled');
    return one ? 1 : 2;
  }

  // A move as a player makes it: the column typed in the player's box, then the button pressed with
  // the mouse or, by `keyboard`, Tab from the box to the button and the space bar. An empty box is
  // clicked into; one that kept a refused number is reached as a player corrects it, by Shift+Tab
  // back from the button the focus came back to, and typed over: Tab selects a box's text.
  async move(player, text, {keyboard = false} = {}) {
    const edit = this.control(`Edit${player}`);
    if (await edit.inputValue() === '') {
      await edit.click();
    } else {
      assert.equal(await this.focused(), `Button${player}`, 'the focus back on the button after the box');
      await this.page.keyboard.press('Shift+Tab');
      assert.equal(await this.focused(), `Edit${player}`, 'Shift+Tab from the button goes to its box');
    }
    await this.page.keyboard.type(text);
    assert.equal(await edit.inputValue(), text, 'what the box holds as the button is pressed');
    if (keyboard) {
      await this.page.keyboard.press('Tab');
      assert.equal(await this.focused(), `Button${player}`, 'Tab from the box goes to its button');
      await this.page.keyboard.press('Space');
    } else {
      await this.control(`Button${player}`).click();
    }
  }

  // The name of the window's control that has the page's focus, or what else has it.
  async focused() {
    return this.page.evaluate(() => {
      const element = document.activeElement;
      if (element && element.dataset.name) return element.dataset.name;
      return element ? element.tagName.toLowerCase() : null;
    });
  }

  beeps() {
    return this.page.evaluate(() => window.tornakelBeeps);
  }

  // The open box: its caption, text and whether it shows the stop icon. Waits for one.
  async box() {
    const dialog = 'dialog.tornakel-box[open]';
    await this.page.locator(dialog).waitFor();
    return {
      caption: await this.page.locator(`${dialog} .tornakel-box-caption`).textContent(),
      text: await this.page.locator(`${dialog} .tornakel-box-text`).textContent(),
      error: await this.page.locator(`${dialog} .tornakel-box-icon`).isVisible(),
    };
  }

  async boxOpen() {
    return this.page.locator('dialog.tornakel-box[open]').isVisible();
  }

  // Expects the box with `text` (and the stop icon when `error`), and presses its OK.
  async answer(text, {error = false} = {}) {
    const box = await this.box();
    assert.deepEqual(box, {caption: 'tornakel', text, error}, 'the box');
    // The program goes on from its box as the page hears the box close, a moment after the box
    // has gone (the rest of the move, the entry box emptied): the answer is given once it has, so
    // that the next key or press does not come before.
    await this.page.evaluate(() => {
      window.tornakelBoxClosed = false;
      document.querySelector('dialog.tornakel-box[open]').addEventListener('close', () => {
        window.tornakelBoxClosed = true;
      }, {once: true});
    });
    await this.page.locator('dialog.tornakel-box[open] button').click();
    await this.page.locator('dialog.tornakel-box[open]').waitFor({state: 'detached'});
    await this.page.waitForFunction(() => window.tornakelBoxClosed, null, {timeout: 10000});
  }

  // The board's cells as the engine's accessibility tree has them (what a screen reader reads):
  // their names in the tree's order where the engine lists its nodes; else whether each of
  // `expected` is there, once, among 42 cells (the names found, in the order of `expected`).
  async accessibleCells(expected) {
    const tree = await this.page.accessibility();
    const names = await tree.names('gridcell');
    if (names) return names;
    const found = [];
    if (await tree.count('gridcell') !== expected.length) return [`${await tree.count('gridcell')} cells`];
    for (const name of expected) if (await tree.count('gridcell', name) === 1) found.push(name);
    return found;
  }

  // What a screen reader says of the window's polite live region: it waits until the page is
  // idle and then reads what the region holds, a line for each of its lines, as the engine's
  // accessibility tree has them (see the engine's liveLines).
  async heard() {
    await this.page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 50))));
    return this.page.driver.liveLines('.tornakel-window [aria-live="polite"]');
  }

  // The colours of a screenshot of the page at `points`, [x, y] relative to the window's surface
  // in the layout's pixels; on a scaled display, the screen's pixel at the top left of each.
  async screenColours(points) {
    const png = (await this.page.screenshot()).toString('base64');
    return this.page.evaluate(async ([png, points]) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const surface = document.querySelector('.tornakel-surface').getBoundingClientRect();
      const scale = window.devicePixelRatio;
      return points.map(([x, y]) => Array.from(
        context.getImageData(Math.round((surface.x + x) * scale), Math.round((surface.y + y) * scale), 1, 1).data.slice(0, 3)));
    }, [png, points]);
  }

  async screenshot(file) {
    await this.page.screenshot({path: file});
  }
}

const EMPTY = Array(6).fill('.......');

// Runs the scenarios named on the command line (all when none is), each on a page of its own in
// the one engine of the program; a failing one leaves its page's screenshot as
// web-<engine>-<scenario>.png in the current folder.
async function run(scenarios) {
  const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(scenarios);
  let failed = 0;
  running = true;
  for (const name of names) {
    const scenario = scenarios[name];
    if (!scenario) throw new Error(`no scenario ${name}: ${Object.keys(scenarios).join(', ')}`);
    let game = null;
    try {
      await scenario(async options => (game = await Game.open(options)));
      if (game) await game.close();
      game = null;
      console.log(`ok ${engineName()} ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${engineName()} ${name}\n${error.stack || error}`);
      if (game) {
        const file = path.resolve(`web-${engineName()}-${name}.png`);
        await game.screenshot(file).catch(() => {});
        console.log(`the page is in ${file}`);
        await game.page.close().catch(() => {});
        game.server.closeAllConnections();
        game.server.close();
      }
    }
  }
  if (engine) await engine.close().catch(() => {});
  engine = null;
  running = false;
  process.exitCode = failed ? 1 : 0;
}

module.exports = {EMPTY, Game, LAUNCH, VIEWPORT, launch, run, serve};
