#!/usr/bin/env node
// A long session in a browser: 10,000 moves over some hundreds of games, each won game's tune
// started and then stopped by a new game, and the music started and stopped every few dozen moves;
// the page must take no error, and what the page's scripts and the program hold must not grow
// (less than 1 MB after the first hundred moves). The moves are made from the page's own script,
// as fast as the program takes them (each press a click on the button, each box answered by its
// OK), so that the session is long in moves and short in time. While the program waits for the
// page (a tune or the music being readied, the window busy), the session waits with it, as a
// player waits for the box that follows a winning move: what is pressed meanwhile is taken after,
// and would be lost at the box that comes.
//
//   TORNAKEL_ENGINE=firefox node tests/e2e/web/soak.js [Moves]
// The number of moves is TORNAKEL_SOAK_MOVES (10000 unless set).

'use strict';

const assert = require('node:assert/strict');
const {Game} = require('./browser');

const MOVES = Number(process.env.TORNAKEL_SOAK_MOVES || 10000);
const WARM_UP = 100;
const GROWTH = 1024 * 1024;
// The music is started, and stopped again, every this many moves.
const MUSIC_EVERY = 37;

// Catches the program's module as the page creates it, for the heap it reports.
function catchModule() {
  let create;
  Object.defineProperty(window, 'createTornakel', {
    configurable: true,
    get: () => create && (options => {
      window.tornakelModule = options;
      return create(options);
    }),
    set: value => (create = value),
  });
}

// Plays `count` moves in the page from move `from` on, a column picked by a seeded generator for
// each; gives how many games were won, drawn and how often the music played.
function playMoves({from, count, musicEvery}) {
  const control = name => document.querySelector(`.tornakel-window [data-name="${name}"]`);
  const box = () => document.querySelector('dialog.tornakel-box[open]');
  // The page's turn, as a timer's: the program goes on from a box or a press in timers of its own,
  // which come first.
  const turn = () => new Promise(resolve => setTimeout(resolve, 0));
  const state = window.tornakelSoak || (window.tornakelSoak = {seed: 12345, wins: 0, draws: 0, music: 0, tunes: 0, busy: 0});
  const random = n => {
    state.seed = (state.seed * 1103515245 + 12345) % 2147483648;
    return Math.floor(state.seed / 65536) % n;
  };
  const until = async (test, what, timeout = 10000) => {
    for (const deadline = performance.now() + timeout; !test();) {
      if (performance.now() > deadline) throw new Error(`waited in vain for ${what}`);
      await new Promise(resolve => setTimeout(resolve, 5));
    }
  };
  const busy = () => document.querySelector('.tornakel-window').getAttribute('aria-busy') === 'true';
  // The program's turn, and then the end of any wait for the page it went into.
  const taken = async () => {
    await turn();
    if (!busy()) return;
    state.busy += 1;
    await until(() => !busy(), 'the program to be done waiting for the page', 20000);
    await turn();
  };
  // Each box is answered with its OK: a win, a draw, a full column (any other is a failure); a
  // won game then begins anew.
  const answerBoxes = async () => {
    let won = false;
    for (let boxes = 0; box(); ++boxes) {
      const text = box().querySelector('.tornakel-box-text').textContent;
      if (!/gewonnen|Niemand|^Rij voll?$/.test(text)) throw new Error(`a box that says: ${text}`);
      if (boxes > 10) throw new Error(`box after box: ${text}`);
      if (/gewonnen/.test(text)) won = true;
      if (/Niemand/.test(text)) state.draws += 1;
      box().querySelector('button').click();
      await taken();
    }
    return won;
  };
  return (async () => {
    for (let move = from; move < from + count; ++move) {
      if (await answerBoxes()) {
        state.wins += 1;
        if (TornakelMedia.devices().some(device => device.state === 'playing')) state.tunes += 1;
        control('Button3').click();
        await taken();
      }
      if (move % musicEvery === 0) {
        const playing = () => {
          const audio = document.querySelector('audio');
          return audio && !audio.paused;
        };
        control('Button4').click();
        await taken();
        if (box()) throw new Error(`the music gave a box: ${box().textContent}`);
        await until(playing, 'the music to play').catch(error => {
          // What the page's devices say of it, for the report.
          const devices = TornakelMedia.devices().map(device => device.state + (device.refused ? ` (${device.refused})` : ''));
          throw new Error(`${error.message} at move ${move}: the devices ${devices.join(', ')}`);
        });
        state.music += 1;
        control('Button5').click();
        await until(() => !document.querySelector('audio'), 'the music to stop');
      }
      const player = control('Button1').disabled ? 2 : 1;
      const edit = control(`Edit${player}`);
      edit.value = String(1 + random(7));
      edit.dispatchEvent(new Event('input', {bubbles: true}));
      control(`Button${player}`).click();
      await taken();
    }
    await answerBoxes();
    return {...state};
  })();
}

// What the page holds: its scripts' heap where the engine tells it (Chromium's, after a garbage
// collection), the program's heap as the program reports it, and its WebAssembly memory.
async function memory(game) {
  const program = await game.page.evaluate(() => ({
    heap: window.tornakelModule._tornakel_heap_in_use(),
    memory: window.tornakelModule.HEAP8.buffer.byteLength,
  }));
  const scripts = game.page.driver.scriptHeap ? await game.page.driver.scriptHeap() : null;
  return {...program, scripts};
}

const MB = bytes => (bytes === null ? 'not told' : `${(bytes / 1048576).toFixed(2)} MB`);

(async () => {
  const game = await Game.open({prelude: `(${catchModule})();`});
  try {
    await game.started();
    await game.page.waitForFunction(() => TornakelMedia.synthesiserReady(), null, {timeout: 30000});
    const started = Date.now();
    await game.page.evaluate(playMoves, {from: 0, count: WARM_UP, musicEvery: MUSIC_EVERY});
    const before = await memory(game);
    let done = WARM_UP;
    let state = null;
    while (done < MOVES) {
      const count = Math.min(1000, MOVES - done);
      state = await game.page.evaluate(playMoves, {from: done, count, musicEvery: MUSIC_EVERY});
      done += count;
      console.log(`  ${done} moves, ${((Date.now() - started) / 1000).toFixed(1)} s`);
    }
    const after = await memory(game);
    const seconds = (Date.now() - started) / 1000;
    console.log(`${game.engine}: ${done} moves in ${seconds.toFixed(1)} s, ${state.wins} games won (the tune ` +
                `heard in ${state.tunes}), ${state.draws} drawn, the music started and stopped ${state.music} times, ` +
                `the program waited for the page after ${state.busy} presses`);
    for (const key of ['scripts', 'heap', 'memory'])
      console.log(`  ${key}: ${MB(before[key])} after ${WARM_UP} moves, ${MB(after[key])} at the end`);
    // Some hundreds of each in 10,000 moves: a game lasts some twenty moves.
    assert.ok(state.wins > MOVES / 40, `only ${state.wins} games won`);
    assert.ok(state.music > MOVES / 40, `the music only ${state.music} times`);
    for (const key of ['scripts', 'heap', 'memory'])
      if (before[key] !== null)
        assert.ok(after[key] - before[key] < GROWTH, `${key} grew by ${MB(after[key] - before[key])}`);
    // The game goes on as a player plays it.
    await game.control('Button3').click();
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', '.......']);
    const player = await game.turn();
    await game.control(`Edit${player}`).fill('4');
    await game.control(`Button${player}`).click();
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', `...${player === 1 ? 'R' : 'Y'}...`]);
    await game.close();
    console.log(`ok ${game.engine} Soak`);
  } catch (error) {
    console.log(`FAIL ${game.engine} Soak\n${error.stack || error}`);
    await game.screenshot(`web-${game.engine}-Soak.png`).catch(() => {});
    process.exitCode = 1;
    await game.page.close().catch(() => {});
    process.exit(1);
  }
})();
