#!/usr/bin/env node
// One start of the game's page with the text file of a folder as its File1.txt, for bench/run-memo:
// prints the time from navigation to the first frame that shows the window with its board
// (shown_ms), and to the program's answer to a key sent the moment it shows (answered_ms): a Tab,
// queued as the player's would be, which the program answers by moving the focus.
//
//   TORNAKEL_SITE=build/web-bench/site NODE_PATH=node_modules node bench/web/memo.js FOLDER

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {launch, serve} = require('../../tests/e2e/web/browser');

function watch() {
  const look = () => {
    const canvas = document.querySelector('.tornakel-window canvas');
    if (canvas && canvas.closest('.tornakel-window').style.display !== 'none') {
      const [r, g, b] = canvas.getContext('2d').getImageData(248, 192, 1, 1).data;
      if (r === 255 && g === 255 && b === 255) {
        window.shownAt = performance.now();
        const focused = document.activeElement;
        document.addEventListener('focusin', () => { window.answeredAt = performance.now(); }, {once: true});
        setTimeout(() => focused.dispatchEvent(new KeyboardEvent('keydown', {key: 'Tab', bubbles: true})), 0);
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

(async () => {
  const folder = process.argv[2];
  const server = await serve([], {'File1.txt': fs.readFileSync(path.join(folder, 'File1.txt'))});
  const browser = await launch();
  try {
    const tab = await browser.newPage({viewport: {width: 1100, height: 760}});
    await tab.addInitScript(watch);
    await tab.goto(`http://127.0.0.1:${server.address().port}/`);
    await tab.waitForFunction(() => window.answeredAt !== undefined, null, {timeout: 900000, polling: 100});
    const {shown, answered} = await tab.evaluate(() => ({shown: window.shownAt, answered: window.answeredAt}));
    console.log(`shown_ms ${shown.toFixed(0)}`);
    console.log(`answered_ms ${answered.toFixed(0)}`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch(error => {
  console.error(error);
  process.exit(1);
});
