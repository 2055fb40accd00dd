// The game's page in Debian's headless Chromium, driven as a player plays it: a static server for
// the built site (with files held back where a scenario needs that), the browser pointed at the
// system's chromium, and what a player sees and hears of the page read back.

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

let chromium;
try {
  ({chromium} = require('playwright-core'));
} catch (error) {
  throw new Error('playwright-core is not installed: run npm ci in the source folder (./check does)');
}

const SITE = process.env.TORNAKEL_SITE;
const CHROMIUM = '/usr/bin/chromium';
// The layout's client size, plus the page's margin around the window.
const VIEWPORT = {width: 1100, height: 760};

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.txt': 'text/plain', '.mp3': 'audio/mpeg', '.mid': 'audio/midi',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2'};

// Serves the site's folder on 127.0.0.1, all but the files named in `withheld`, and the files
// named in `replaced` with the content given there. The files named in `held` are answered only
// once `server.release()` is called. The site is at `folder` of the server (its top by default);
// `server.site` is the folder served, `server.withheld` what it lacks, and while `server.down` is
// set the server answers nothing, each connection dropped, as a network that is gone. As any
// static server, it says when a file was last changed, and sends it again only when it has changed
// since (304 Not Modified otherwise); `server.sent` lists the files sent whole, as they are sent.
function serve(withheld = [], replaced = {}, held = [], {folder = '/'} = {}) {
  let released = null;
  const releasing = new Promise(resolve => (released = resolve));
  const server = http.createServer(async (request, response) => {
    if (server.down) {
      request.socket.destroy();
      return;
    }
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (!name.startsWith(folder)) {
      response.writeHead(404).end();
      return;
    }
    name = name.slice(folder.length - 1);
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
      response.writeHead(200, {'Content-Type': type, 'Content-Length': stat.size, 'Last-Modified': modified});
      fs.createReadStream(file).pipe(response);
    });
  });
  server.release = released;
  server.site = SITE;
  server.withheld = withheld;
  server.down = false;
  server.sent = [];
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's headless Chromium with a fresh profile of its own (Playwright makes one), and scroll
// bars as a player sees them.
const LAUNCH = {
  executablePath: CHROMIUM,
  ignoreDefaultArgs: ['--hide-scrollbars'],
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

function launch() {
  return chromium.launch(LAUNCH);
}

// The same browser on a profile kept in `folder`, as a player's is (Playwright's own profiles are
// like a private window's, where nothing can be installed): a browser context, with its first page.
function launchProfile(folder, page) {
  return chromium.launchPersistentContext(folder, {...LAUNCH, ...page});
}

// Counts the beeps: every tone the page starts through Web Audio.
function countBeeps() {
  window.tornakelBeeps = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function(...args) {
    window.tornakelBeeps += 1;
    return start.apply(this, args);
  };
}

const CELL = {'255,255,255': '.', '255,0,0': 'R', '255,255,0': 'Y'};

class Game {
  // Opens the page; `withheld` names the site's files the server does not have, `replaced` gives
  // others of them another content, `held` those it sends only at `game.server.release()`.
  // `profile` opens it in a browser with a profile of its own, as a player's is, rather than a
  // private one; `folder` has the server serve the site there; `screen` gives the page the screen
  // of a tablet or a phone ({width, height, scale: its pixels to the page's, touch: a touch screen
  // and a mobile browser's viewport}); `host` is a name the browser finds the server at, other than
  // this machine's own; `scale` is a desktop display's: 2 for a HiDPI screen, or a player zoomed
  // in to 200 %.
  static async open({withheld = [], replaced = {}, held = [], profile = false, folder = '/', screen = null,
                     host = null, scale = 1} = {}) {
    const game = new Game();
    game.server = await serve(withheld, replaced, held, {folder});
    const page = screen
      ? {viewport: {width: screen.width, height: screen.height}, deviceScaleFactor: screen.scale || 1,
         hasTouch: !!screen.touch, isMobile: !!screen.touch}
      : {viewport: VIEWPORT, deviceScaleFactor: scale};
    const args = host ? [`--host-resolver-rules=MAP ${host} 127.0.0.1`] : [];
    if (profile) {
      game.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-profile-'));
      game.browser = await launchProfile(game.profile, {...page, args: [...LAUNCH.args, ...args]});
      game.page = game.browser.pages()[0] || await game.browser.newPage();
    } else {
      game.browser = await chromium.launch({...LAUNCH, args: [...LAUNCH.args, ...args]});
      game.page = await game.browser.newPage(page);
    }
    game.address = `http://${host || '127.0.0.1'}:${game.server.address().port}${folder}`;
    await game.watch();
    await game.page.goto(game.address);
    return game;
  }

  async watch() {
    this.problems = this.problems || [];
    this.page.on('pageerror', error => this.problems.push(String(error)));
    await this.page.addInitScript(countBeeps);
  }

  // The player closes the page and opens it again in the same browser (opened with a profile).
  async reopen() {
    const context = this.page.context();
    await this.page.close();
    this.page = await context.newPage();
    await this.watch();
    await this.page.goto(this.address);
  }

  async close() {
    await this.browser.close();
    if (this.profile) fs.rmSync(this.profile, {recursive: true, force: true});
    await new Promise(resolve => this.server.close(resolve));
    assert.deepEqual(this.problems, [], 'errors on the page');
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
      return r === 255 && g === 255 && b === 255;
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
      await this.page.waitForTimeout(20);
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
    const dialog = this.page.locator('dialog.tornakel-box[open]');
    await dialog.waitFor();
    return {
      caption: await dialog.locator('.tornakel-box-caption').textContent(),
      text: await dialog.locator('.tornakel-box-text').textContent(),
      error: await dialog.locator('.tornakel-box-icon').isVisible(),
    };
  }

  async boxOpen() {
    return this.page.locator('dialog.tornakel-box[open]').isVisible();
  }

  // Expects the box with `text` (and the stop icon when `error`), and presses its OK.
  async answer(text, {error = false} = {}) {
    const box = await this.box();
    assert.deepEqual(box, {caption: 'tornakel', text, error}, 'the box');
    await this.page.locator('dialog.tornakel-box[open] button').click();
    await this.page.locator('dialog.tornakel-box[open]').waitFor({state: 'detached'}).catch(() => {});
    await this.page.waitForFunction(() => !document.querySelector('dialog.tornakel-box[open]'));
  }

  // The board's cells as the browser's accessibility tree has them (what a screen reader reads).
  async accessibleCells() {
    return (await this.accessibleNodes()).filter(node => node.role === 'gridcell').map(node => node.name);
  }

  // The browser's accessibility tree, as the DevTools protocol gives it: each node's role and name,
  // the ignored ones left out.
  async accessibleNodes() {
    const session = await this.page.context().newCDPSession(this.page);
    await session.send('Accessibility.enable');
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    return nodes.filter(node => !node.ignored)
      .map(node => ({role: node.role && node.role.value, name: node.name ? node.name.value : ''}));
  }

  // What a screen reader says of the window's polite live region: it waits until the page is
  // idle and then reads what the region holds, a line for each of its lines. The browser's
  // accessibility tree has them as the region's texts.
  async heard() {
    await this.page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 50))));
    const session = await this.page.context().newCDPSession(this.page);
    try {
      await session.send('Accessibility.enable');
      const {nodes} = await session.send('Accessibility.getFullAXTree');
      const byId = new Map(nodes.map(node => [node.nodeId, node]));
      const {root} = await session.send('DOM.getDocument', {depth: 0});
      const {nodeId} = await session.send('DOM.querySelector',
                                          {nodeId: root.nodeId, selector: '.tornakel-window [aria-live="polite"]'});
      const {node: region} = await session.send('DOM.describeNode', {nodeId});
      const live = nodes.find(node => node.backendDOMNodeId === region.backendNodeId);
      assert.ok(live, 'the live region in the accessibility tree');
      const lines = [];
      const walk = node => {
        if (!node) return;
        if (node.role && node.role.value === 'StaticText' && !node.ignored) {
          lines.push(node.name ? node.name.value : '');
          return;
        }
        for (const child of node.childIds || []) walk(byId.get(child));
      };
      walk(live);
      return lines;
    } finally {
      await session.detach();
    }
  }

  // The colours of a screenshot of the page at `points`, [x, y] relative to the window's surface
  // in the layout's pixels; on a scaled display, the screen's pixel at the top left of each.
  async screenColours(points) {
    const png = (await this.page.screenshot({scale: 'device'})).toString('base64');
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

// Runs the scenarios named on the command line (all when none is), each on a page of its own; a
// failing one leaves its page's screenshot as web-<scenario>.png in the current folder.
async function run(scenarios) {
  const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(scenarios);
  let failed = 0;
  for (const name of names) {
    const scenario = scenarios[name];
    if (!scenario) throw new Error(`no scenario ${name}: ${Object.keys(scenarios).join(', ')}`);
    let game = null;
    try {
      await scenario(async options => (game = await Game.open(options)));
      if (game) await game.close();
      game = null;
      console.log(`ok ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}\n${error.stack || error}`);
      if (game) {
        const file = path.resolve(`web-${name}.png`);
        await game.screenshot(file).catch(() => {});
        console.log(`the page is in ${file}`);
        await game.browser.close().catch(() => {});
        if (game.profile) fs.rmSync(game.profile, {recursive: true, force: true});
        game.server.close();
      }
    }
  }
  process.exitCode = failed ? 1 : 0;
}

module.exports = {EMPTY, Game, launch, run, serve};
