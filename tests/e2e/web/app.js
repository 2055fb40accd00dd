#!/usr/bin/env node
// The site as players keep a web game: installed from the browser as an app.
//
//   node tests/e2e/web/app.js [Scenario...]
// TORNAKEL_SITE names the built site (build/web/site); NODE_PATH finds playwright-core. The
// browser's own word on installing and the manifest it read come through Chromium's DevTools
// protocol: these scenarios are Chromium's.

'use strict';

const assert = require('node:assert/strict');
const {run} = require('./browser');

// What Chromium makes of the page as an app: why it cannot be installed (nothing when it can), and
// the manifest as it read it.
async function asAnApp(game) {
  const session = await game.page.context().newCDPSession(game.page);
  try {
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    const {url, errors, data} = await session.send('Page.getAppManifest');
    return {errors: installabilityErrors.map(error => error.errorId), manifest: {url, errors, data: data ? JSON.parse(data) : null}};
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
};

run(scenarios);
