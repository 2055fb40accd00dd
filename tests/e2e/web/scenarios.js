#!/usr/bin/env node
// The game in a browser, played as two people play it at one computer.
//
//   node tests/e2e/web/scenarios.js [Scenario...]
// TORNAKEL_SITE names the built site (build/web/site); NODE_PATH finds playwright-core.

'use strict';

const assert = require('node:assert/strict');
const {EMPTY, run} = require('./browser');

const scenarios = {
  async StartUp(open) {
    const game = await open();
    await game.started();
    assert.deepEqual(await game.cells(), EMPTY);
    assert.match(await game.control('Memo1').inputValue(), /Tornakel/, 'the text of File1.txt beside the board');
    assert.equal(await game.turn(), 1);
    assert.equal(await game.focused(), 'Memo1', 'the first control in tab order has the focus');
    assert.equal(await game.boxOpen(), false, 'no box at start');
    assert.equal(await game.page.title(), 'Form1', "the window's caption, as a title bar shows it");
  },
};

run(scenarios);
