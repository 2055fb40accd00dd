// The three browser engines the page is played in, each behind one small page driver: Debian's
// Chromium through playwright-core, Debian's Firefox ESR over WebDriver BiDi through puppeteer-core,
// and WebKitGTK's MiniBrowser through Debian's WebKitWebDriver and selenium-webdriver. None of
// them downloads a browser; each runs the one on the machine.
//
// A driver's page offers what a scenario needs of a browser and no more: goto, evaluate (a
// function and one argument that survives JSON), a mouse click at a point of the viewport, a key
// press (Playwright's names: 'Tab', 'Shift+Tab', 'Control+A', 'Space', 'Enter', a character),
// typing, a screenshot (PNG) and the accessibility tree's nodes with a role and a name. Everything
// else (locators, waits) is built on those in browser.js, once for all engines.

'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const ENGINES = ['chromium', 'firefox', 'webkit'];
const CHROMIUM = '/usr/bin/chromium';
const FIREFOX = '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function need(module, what) {
  try {
    return require(module);
  } catch (error) {
    throw new Error(`${module} is not installed (${what}): run npm ci in the source folder (./check does)`);
  }
}

function needFile(file, packageName) {
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: install Debian's ${packageName} (packages.txt)`);
}

// Helpers the engines share: a private folder, and children that end with this process.
const children = [];
process.on('exit', () => {
  for (const child of children) if (child.exitCode === null) child.kill('SIGKILL');
});

function start(command, args, options = {}) {
  const child = spawn(command, args, {stdio: ['ignore', 'ignore', 'pipe'], ...options});
  children.push(child);
  child.log = '';
  if (child.stderr) child.stderr.on('data', data => (child.log = (child.log + data).slice(-4000)));
  return child;
}

// The helpers (the sound server, the X server) end with the engine that needed them, so that
// nothing keeps the test program from ending.
function stopHelpers() {
  for (const child of children.splice(0)) if (child.exitCode === null) child.kill();
  soundServer = null;
  display = null;
}

function until(test, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  return new Promise((resolve, reject) => {
    const poll = () => {
      const value = test();
      if (value) resolve(value);
      else if (Date.now() > deadline) reject(new Error(what));
      else setTimeout(poll, 20);
    };
    poll();
  });
}

let folder = null;
function privateFolder() {
  if (!folder) {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-browser-'));
    process.on('exit', () => {
      // A browser killed on the way out may still be writing its profile.
      try {
        fs.rmSync(folder, {recursive: true, force: true});
      } catch (error) {
        console.error(`left ${folder}: ${error.message}`);
      }
    });
  }
  return folder;
}

// A sound server of the test's own with nothing but a null sink, as the Linux tests have: a
// browser then has a device to play to on any machine (Firefox keeps a page's audio context
// suspended where it finds none), and nothing reaches the machine's speakers.
let soundServer = null;
async function nullSoundServer() {
  if (soundServer) return soundServer;
  needFile('/usr/bin/pulseaudio', 'pulseaudio');
  const home = path.join(privateFolder(), 'pulse');
  fs.mkdirSync(home, {recursive: true});
  const socket = path.join(home, 'native');
  const server = start('pulseaudio', [
    '--daemonize=no', '-n', '--exit-idle-time=-1', '--use-pid-file=no', '--realtime=no', '--high-priority=no',
    '--disallow-exit', '--log-target=stderr', '-L', 'module-null-sink sink_name=tornakel rate=48000 channels=2',
    '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
  ], {env: {PATH: process.env.PATH, HOME: home, XDG_RUNTIME_DIR: home, XDG_CONFIG_HOME: home}});
  await until(() => fs.existsSync(socket) || server.exitCode !== null, 'the sound server did not start');
  if (server.exitCode !== null) throw new Error(`the sound server did not start: ${server.log}`);
  soundServer = `unix:${socket}`;
  return soundServer;
}

// An X server of the test's own for the engine that needs a screen (MiniBrowser has no headless
// mode); Xvfb picks a free display and says which.
let display = null;
async function privateDisplay() {
  if (display) return display;
  needFile('/usr/bin/Xvfb', 'xvfb');
  const server = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
                       {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  let said = '';
  server.stdio[3].on('data', data => (said += data));
  await until(() => /\d+\n/.test(said) || server.exitCode !== null, 'Xvfb did not start');
  if (server.exitCode !== null) throw new Error(`Xvfb did not start: ${server.log}`);
  display = `:${said.trim()}`;
  return display;
}

// The environment a browser gets: the machine's, with the tests' sound server and display.
async function browserEnvironment({screen = false} = {}) {
  const env = {...process.env, PULSE_SERVER: await nullSoundServer()};
  delete env.PIPEWIRE_REMOTE;
  if (screen) env.DISPLAY = await privateDisplay();
  return env;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The keys of a Playwright key name, modifiers first: 'Shift+Tab' is ['Shift', 'Tab'].
function keysOf(name) {
  return name.length > 1 && name.includes('+') ? name.split('+') : [name];
}

// The lines the live region at `selector` holds, each of its children one, as the page has them:
// for an engine whose driver reaches no text of the accessibility tree.
function liveLinesOfThePage(page, selector) {
  return page.evaluate(selector => [...document.querySelector(selector).childNodes].map(node => node.textContent),
                       selector);
}

// ---- Chromium, through playwright-core (the DevTools protocol) ----

class ChromiumPage {
  constructor(context, page) {
    this.context = context;
    this.page = page;
  }

  goto(url) { return this.page.goto(url); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  click(x, y) { return this.page.mouse.click(x, y); }
  press(key) { return this.page.keyboard.press(key); }
  type(text) { return this.page.keyboard.type(text); }
  screenshot() { return this.page.screenshot(); }

  async accessibleNodes() {
    const session = await this.context.newCDPSession(this.page);
    await session.send('Accessibility.enable');
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    // The DevTools protocol's role names where they differ from ARIA's.
    const roles = {image: 'img', StaticText: 'text'};
    return nodes.filter(node => !node.ignored).map(node => {
      const role = node.role && node.role.value;
      return {role: roles[role] || role, name: node.name ? node.name.value : ''};
    });
  }

  // The bytes the page's scripts hold, after a garbage collection.
  async scriptHeap() {
    const session = await this.context.newCDPSession(this.page);
    try {
      await session.send('HeapProfiler.collectGarbage');
      return (await session.send('Runtime.getHeapUsage')).usedSize;
    } finally {
      await session.detach();
    }
  }

  // The texts of the live region at `selector` in the accessibility tree, in its order.
  async liveLines(selector) {
    const session = await this.context.newCDPSession(this.page);
    try {
      await session.send('Accessibility.enable');
      const {nodes} = await session.send('Accessibility.getFullAXTree');
      const byId = new Map(nodes.map(node => [node.nodeId, node]));
      const {root} = await session.send('DOM.getDocument', {depth: 0});
      const {nodeId} = await session.send('DOM.querySelector', {nodeId: root.nodeId, selector});
      const {node: region} = await session.send('DOM.describeNode', {nodeId});
      const live = nodes.find(node => node.backendDOMNodeId === region.backendNodeId);
      if (!live) throw new Error('the live region is not in the accessibility tree');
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

  close() { return this.context.close(); }
}

// Debian's headless Chromium, with scroll bars as a player sees them; each page gets a fresh
// profile of its own (Playwright's context).
const LAUNCH = {
  executablePath: CHROMIUM,
  ignoreDefaultArgs: ['--hide-scrollbars'],
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

class Chromium {
  static async launch() {
    const {chromium} = need('playwright-core', 'the Chromium driver');
    needFile(CHROMIUM, 'chromium');
    const engine = new Chromium();
    engine.browser = await chromium.launch(LAUNCH);
    return engine;
  }

  async newPage(viewport, scale = 1) {
    const context = await this.browser.newContext({viewport, deviceScaleFactor: scale});
    return new ChromiumPage(context, await context.newPage());
  }

  async close() {
    await this.browser.close();
    stopHelpers();
  }
}

// ---- Firefox ESR, over WebDriver BiDi through puppeteer-core ----

class FirefoxPage {
  constructor(context, page) {
    this.context = context;
    this.page = page;
  }

  goto(url) { return this.page.goto(url); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  click(x, y) { return this.page.mouse.click(x, y); }

  async press(name) {
    // BiDi has one Enter key, the one puppeteer sends for 'Enter'.
    const names = {Space: ' ', NumpadEnter: 'Enter'};
    const keys = keysOf(name).map(key => names[key] || (key.length === 1 ? key.toLowerCase() : key));
    const last = keys.pop();
    for (const key of keys) await this.page.keyboard.down(key);
    await this.page.keyboard.press(last);
    for (const key of keys.reverse()) await this.page.keyboard.up(key);
  }

  type(text) { return this.page.keyboard.type(text); }
  async screenshot() { return Buffer.from(await this.page.screenshot()); }

  // BiDi finds nodes by their accessible role and name (browsingContext.locateNodes), but does not
  // list them: the tree is asked for each node the scenario looks for.
  async accessibleCount(role, name) {
    // Firefox's name of a role where it differs from ARIA's.
    const roles = {img: 'image'};
    const document = await this.page.$('html');
    let count = 0;
    // eslint-disable-next-line no-unused-vars
    for await (const node of document.queryAXTree(name, roles[role] || role)) count += 1;
    await document.dispose();
    return count;
  }

  liveLines(selector) { return liveLinesOfThePage(this, selector); }

  close() { return this.context.close(); }
}

class Firefox {
  static async launch() {
    const puppeteer = need('puppeteer-core', 'the Firefox driver');
    needFile(FIREFOX, 'firefox-esr');
    const engine = new Firefox();
    const profile = fs.mkdtempSync(path.join(privateFolder(), 'firefox-'));
    engine.browser = await puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', executablePath: FIREFOX, headless: true,
      userDataDir: profile, env: await browserEnvironment(),
      extraPrefsFirefox: {
        // Sound may start without a press first, as in the other engines' tests; scroll bars as a
        // player sees them, not the overlay ones that hide until used.
        'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0, 'widget.gtk.overlay-scrollbars.enabled': false,
        'layout.testing.overlay-scrollbars.always-visible': false,
      },
    });
    return engine;
  }

  async newPage(viewport, scale = 1) {
    const context = await this.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({...viewport, deviceScaleFactor: scale});
    return new FirefoxPage(context, page);
  }

  async close() {
    await this.browser.close();
    stopHelpers();
  }
}

// ---- WebKitGTK's MiniBrowser, through WebKitWebDriver and selenium-webdriver ----

class WebKitPage {
  constructor(driver) {
    this.driver = driver;
    const {Key, Origin} = need('selenium-webdriver', 'the WebKit driver');
    this.Key = Key;
    this.Origin = Origin;
  }

  goto(url) { return this.driver.get(url); }

  // The function runs as an asynchronous script, so that one returning a promise is waited for.
  async evaluate(fn, arg) {
    const result = await this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn})(${JSON.stringify(arg === undefined ? null : arg)}))
         .then(value => done({value: value === undefined ? null : value}), error => done({error: String(error && error.message ? error.message + ' ' + error.stack : error)}));`);
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  click(x, y) {
    return this.driver.actions().move({x: Math.round(x), y: Math.round(y), origin: this.Origin.VIEWPORT}).click().perform();
  }

  key(name) {
    // WebDriver's Return is the main keyboard's Enter, its Enter the keypad's.
    const names = {Tab: this.Key.TAB, Space: this.Key.SPACE, Enter: this.Key.RETURN, NumpadEnter: this.Key.ENTER,
                   Shift: this.Key.SHIFT,
                   Control: this.Key.CONTROL, Backspace: this.Key.BACK_SPACE, Escape: this.Key.ESCAPE};
    return names[name] || (name.length === 1 ? name.toLowerCase() : name);
  }

  // Through the actions interface: a select-all sent with sendKeys empties an entry box here.
  press(name) {
    const keys = keysOf(name).map(key => this.key(key));
    const last = keys.pop();
    let actions = this.driver.actions();
    for (const key of keys) actions = actions.keyDown(key);
    actions = actions.keyDown(last).keyUp(last);
    for (const key of keys.reverse()) actions = actions.keyUp(key);
    return actions.perform();
  }

  type(text) {
    if (!text) return Promise.resolve();
    return this.driver.actions().sendKeys(text).perform();
  }

  async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }

  // WebDriver's computed role and label of each element that has a role, in document order. A
  // grid cell's name comes from its content, which WebKit's computed label leaves out (the cell's
  // text is a node of its own in its tree, which WebDriver does not reach): that cell's name is its
  // text.
  async accessibleNodes() {
    const {By} = need('selenium-webdriver', 'the WebKit driver');
    const roles = {image: 'img'};
    const nodes = [];
    for (const element of await this.driver.findElements(By.css('body *'))) {
      const role = await element.getAriaRole().catch(() => '');
      if (!role || role === 'generic' || role === 'none') continue;
      let name = await element.getAccessibleName().catch(() => '');
      if (!name && role === 'gridcell') name = await element.getAttribute('textContent');
      nodes.push({role: roles[role] || role, name});
    }
    return nodes;
  }

  liveLines(selector) { return liveLinesOfThePage(this, selector); }

  close() { return this.driver.quit(); }
}

class WebKit {
  static async launch() {
    need('selenium-webdriver', 'the WebKit driver');
    needFile(WEBKIT_DRIVER, 'webkit2gtk-driver');
    needFile(MINIBROWSER, 'libwebkit2gtk-4.1-0');
    const engine = new WebKit();
    engine.port = await freePort();
    engine.service = start(WEBKIT_DRIVER, [`--port=${engine.port}`, '--host=127.0.0.1'],
                           {env: await browserEnvironment({screen: true})});
    engine.url = `http://127.0.0.1:${engine.port}`;
    // The driver answers once it listens.
    const deadline = Date.now() + 10000;
    for (;;) {
      const ready = await fetch(`${engine.url}/status`).then(r => r.ok, () => false);
      if (ready) break;
      if (engine.service.exitCode !== null || Date.now() > deadline)
        throw new Error(`WebKitWebDriver did not start: ${engine.service.log}`);
      await new Promise(resolve => setTimeout(resolve, 20));
    }
    return engine;
  }

  // A session of its own for each page: a new MiniBrowser, with a fresh profile of its own. Its
  // pixels are the screen's: a display that scales the page is not had here.
  async newPage(viewport, scale = 1) {
    if (scale !== 1) throw new Error('WebKit is driven here on an unscaled display only');
    const {Builder, Capabilities} = need('selenium-webdriver', 'the WebKit driver');
    // The page may sound without a player's gesture, as in the other engines here: the scenarios
    // press many a button from the page's own script.
    const capabilities = new Capabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation', '--autoplay-policy=allow']},
    });
    const driver = await new Builder().usingServer(this.url).withCapabilities(capabilities).build();
    await driver.manage().setTimeouts({script: 300000});
    // The window's size is set so that its inside is the viewport asked for.
    await driver.manage().window().setRect({width: viewport.width, height: viewport.height});
    const [width, height] = await driver.executeScript('return [innerWidth, innerHeight]');
    await driver.manage().window().setRect({width: 2 * viewport.width - width, height: 2 * viewport.height - height});
    return new WebKitPage(driver);
  }

  async close() {
    this.service.kill();
    await new Promise(resolve => (this.service.exitCode !== null ? resolve() : this.service.once('exit', resolve)));
    stopHelpers();
  }
}

const LAUNCHERS = {chromium: Chromium, firefox: Firefox, webkit: WebKit};

// The engine a test plays in: TORNAKEL_ENGINE, Chromium when unset.
function engineName() {
  const name = process.env.TORNAKEL_ENGINE || 'chromium';
  if (!ENGINES.includes(name)) throw new Error(`TORNAKEL_ENGINE=${name}: not one of ${ENGINES.join(', ')}`);
  return name;
}

function launchEngine(name = engineName()) {
  return LAUNCHERS[name].launch();
}

module.exports = {ENGINES, LAUNCH, engineName, launchEngine};
