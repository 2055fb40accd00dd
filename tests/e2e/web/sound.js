#!/usr/bin/env node
// What the game sounds like in a browser: the music buttons, the victory tune to its end, a tune
// that is not there, and a tune silenced by a new game. What the page sends to its speakers is
// read from the meter the page's sound goes through (TornakelMedia.level()).
//
//   node tests/e2e/web/sound.js [Scenario...]

'use strict';

const assert = require('node:assert/strict');
const {EMPTY, run} = require('./browser');

// The victory tune, champion.mid: 4800 ticks of 480 a quarter note at 132 beats a minute.
const TUNE_SECONDS = 4.545;
// The synthesiser's own player goes idle 12.39 s after the tune's start, 7.8 s after the file's
// end (the file rendered block by block to the player's idle, in Chromium and Firefox alike): an
// end noticed by the player's idle comes that late. On the sound's clock the end the page reports
// comes within a few of its blocks of the file's length (4.55 s in Chromium, 4.57 to 4.60 s in
// Firefox with ten pages on two cores, where the page's clock gave up to 9.1 s), later only by as
// long as a busy machine holds the page's thread back; this much later, it is still well before
// the player's idle.
const TUNE_LATE_SECONDS = 3;
// A sound counts as silenced at once when the page's output falls silent within this many
// milliseconds of the press: some 10 ms on a quiet machine (the meter looks back 6 ms, the rest is
// the page's own turn). A synthesiser left to let its notes die away takes several times as long,
// by either clock. Each clock can take too long a time in its own way: the page's counts the time
// a busy machine holds the page back, and the sound's, in WebKit under test, now and then stands
// and then races to catch up. So the shorter of the two counts, and only while the meter shows
// sound newly rendered (WebKit's keeps what it last rendered while it renders nothing): a wait for
// the meter to change counts for no more than a few of the sound's blocks.
const AT_ONCE_MS = 100;
// The longest the meter goes unchanged while the page's sound renders: a few of its blocks of
// 3 to 12 ms.
const RENDER_GAP_MS = 30;

// Red wins in column 1, yellow meanwhile filling column 2.
async function redWins(game) {
  for (let move = 0; move < 3; ++move) {
    await game.move(1, '1');
    await game.move(2, '2');
  }
  await game.move(1, '1');
}

function level(game) {
  return game.page.evaluate(() => TornakelMedia.level());
}

// A sound starts within milliseconds; WebKit under test may hold the page's sound back for a
// second or two as an audio element joins it, more on a busy machine.
async function waitForLevel(game, loud, what, timeout = 15000) {
  await game.page.waitForFunction(loud => (TornakelMedia.level() > 0.01) === loud, loud, {timeout, polling: 10})
    .catch(() => assert.fail(what));
}

// How long the page's output takes to fall silent after the control `name` is pressed, in
// milliseconds: how long the meter showed new sound after the press, by the shorter of the page's
// clock and the sound's.
async function silencedAfter(game, name) {
  await game.page.evaluate(({name, gap}) => {
    window.silencedAfter = null;
    document.querySelector(`.tornakel-window [data-name="${name}"]`).addEventListener('click', () => {
      const clock = TornakelMedia.context();
      // The last change of the meter, and how long it showed new sound until then.
      let then = {page: performance.now(), sound: clock.currentTime, level: TornakelMedia.level()};
      let sounded = 0;
      window.playingAtPress = TornakelMedia.devices().some(device => device.state === 'playing');
      const poll = () => {
        const now = {page: performance.now(), sound: clock.currentTime, level: TornakelMedia.level()};
        if (now.level !== then.level) {
          sounded += Math.min(gap, now.page - then.page, (now.sound - then.sound) * 1000);
          then = now;
        }
        if (now.level === 0)
          window.silencedAfter = sounded;
        else
          setTimeout(poll, 2);
      };
      setTimeout(poll, 0);
    }, {capture: true, once: true});
  }, {name, gap: RENDER_GAP_MS});
  await game.control(name).click();
  await game.page.waitForFunction(() => window.silencedAfter !== null, null, {timeout: 10000})
    .catch(() => assert.fail(`the sound goes on after ${name} is pressed`));
  assert.equal(await game.page.evaluate(() => window.playingAtPress), true, `a sound plays when ${name} is pressed`);
  return game.page.evaluate(() => window.silencedAfter);
}

function music(game) {
  return game.page.evaluate(() => [...document.querySelectorAll('audio')].map(audio => ({
    file: audio.dataset.file, paused: audio.paused, time: audio.currentTime})));
}

const scenarios = {
  async MusicButtons(open) {
    const game = await open();
    await game.started();
    // Each audio element numbered as it begins to play.
    await game.page.evaluate(() => {
      let elements = 0;
      document.addEventListener('playing', event => {
        if (event.target.tornakelNumber === undefined) event.target.tornakelNumber = elements++;
      }, true);
    });
    await game.control('Button4').click();
    await waitForLevel(game, true, 'the music sounds after "Wil je naar muziek luisteren tijdens het spel?"');
    const [playing] = await music(game);
    assert.deepEqual({file: playing.file, paused: playing.paused}, {file: 'vrolijk.mp3', paused: false});
    await game.page.waitForFunction(() => document.querySelector('audio').currentTime > 0.3);

    // Pressed again, the music starts afresh in the one audio element: where the element began
    // to play is the file's start (its position may run ahead of what is heard, as in WebKit,
    // whose element fills the page's sound with a second or so of what follows at once).
    await game.control('Button4').click();
    await game.page.waitForFunction(() => {
      const audio = document.querySelectorAll('audio');
      return audio.length === 1 && !audio[0].paused && audio[0].tornakelNumber === 1 && audio[0].played.length > 0;
    });
    const began = await game.page.evaluate(() => document.querySelector('audio').played.start(0));
    assert.ok(began < 0.3, `the music began again ${began} s into the file`);

    const silenced = await silencedAfter(game, 'Button5');
    assert.ok(silenced < AT_ONCE_MS, `"Stoppen met musiek?" silenced the music in ${silenced} ms`);
    assert.deepEqual(await music(game), [], 'no audio element is left');
    // Stopping what is stopped shows nothing.
    await game.control('Button5').click();
    assert.equal(await game.boxOpen(), false);
    await game.page.waitForTimeout(300);
    assert.equal(await level(game), 0);
  },

  // While the music opens, the program waits for the page: a press then is taken once the music
  // plays, as a desktop takes a press made while it is busy, rather than lost or run inside the
  // music's button's handler.
  async PressWhileTheMusicOpens(open) {
    const game = await open();
    await game.started();
    await game.page.evaluate(() => {
      document.querySelector('.tornakel-window [data-name="Button4"]').click();
      window.busyAtPress = document.querySelector('.tornakel-window').getAttribute('aria-busy');
      document.querySelector('.tornakel-window [data-name="Button1"]').click();
    });
    assert.equal(await game.page.evaluate(() => window.busyAtPress), 'true', 'the program waits for the music');
    // Player 1's empty box, said once the music has opened.
    await game.box();
    assert.deepEqual((await music(game)).map(({file, paused}) => ({file, paused})), [{file: 'vrolijk.mp3', paused: false}],
                     'the music plays as the box shows');
    await game.answer('Geef een getal in!');
    await waitForLevel(game, true, 'the music sounds');
    await game.move(1, '4');
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', '...R...']);
  },

  // The page starts before its sounds are in: a music button pressed meanwhile waits for the file,
  // rather than finding none, and the window's input waits with it, to be taken after.
  async MusicBeforeItsFile(open) {
    const game = await open({held: ['vrolijk.mp3']});
    await game.started();
    await game.control('Button4').click();
    assert.equal(await game.boxOpen(), false, 'the music found no file');
    await game.control('Button1').click();
    await game.page.waitForTimeout(300);
    assert.equal(await game.boxOpen(), false, 'the press is not taken while the program waits');
    game.server.release();
    await game.answer('Geef een getal in!');
    await waitForLevel(game, true, 'the music sounds once its file is in');
  },

  // A server that never answers for the music's file: the page gives up on it after ten seconds
  // of silence, and the music button then says what a desktop says of a file that is not there,
  // and the game goes on.
  async MusicThatNeverComes(open) {
    const game = await open({held: ['vrolijk.mp3']});
    await game.started();
    await game.control('Button4').click();
    await game.answer('No such file or directory.', {error: true});
    assert.deepEqual(await music(game), [], 'no audio element is left');
    await game.move(1, '4');
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', '...R...']);
  },

  // A server that never answers for the synthesiser's soundfont: the victory tune says so in place
  // of the winner's box, as a tune that cannot be opened does, and a new game can be played.
  async SynthesiserThatNeverComes(open) {
    const game = await open({held: ['TimGM6mb.sf2']});
    await game.started();
    await redWins(game);
    await game.answer('The soundfont TimGM6mb.sf2 could not be loaded.', {error: true});
    await game.page.waitForTimeout(300);
    assert.equal(await game.boxOpen(), false, "the winner's box does not follow");
    // The winner keeps the turn, and the column still in their box, for the new game's first move.
    await game.control('Button3').click();
    await game.waitForCells(EMPTY);
    assert.equal(await game.turn(), 1);
    await game.control('Button1').click();
    await game.waitForCells(['.......', '.......', '.......', '.......', '.......', 'R......']);
  },

  async TunePlaysToItsEnd(open) {
    const game = await open();
    await game.started();
    // As a browser has it before the player's first press, the page's sound waits (the test's
    // browser lets the page sound at once, so the wait is made here); the presses let it run.
    await game.page.waitForFunction(() => TornakelMedia.synthesiserReady(), null, {timeout: 30000});
    await game.page.evaluate(() => TornakelMedia.context().suspend());
    await redWins(game);
    // The tune sounds under the winner's box, and its end is noticed while the box is still open.
    const box = await game.box();
    assert.equal(box.text, 'Speler rood heeft gewonnen!!');
    await waitForLevel(game, true, 'the victory tune sounds');
    // On a busy machine the sound's clock may run at half the page's, or slower.
    await game.page.waitForFunction(() => TornakelMedia.devices().some(device => device.ends === 1),
                                    null, {timeout: 30000});
    const tune = await game.page.evaluate(() => {
      const device = TornakelMedia.devices().find(device => device.ends === 1);
      return {state: device.state, seconds: device.soundEndedAt - device.soundStartedAt};
    });
    assert.equal(tune.state, 'ended');
    // On the sound's clock, the one the tune is heard by: not before the file's length, and long
    // before the synthesiser's player would go idle.
    assert.ok(tune.seconds >= TUNE_SECONDS, `the end was noticed after ${tune.seconds} s, before the tune's end`);
    assert.ok(tune.seconds < TUNE_SECONDS + TUNE_LATE_SECONDS,
              `the end was noticed after ${tune.seconds} s, not at the tune's end`);
    await waitForLevel(game, false, 'silence after the tune');
    assert.equal(await game.boxOpen(), true, 'the box waits for its OK all along');
    await game.answer('Speler rood heeft gewonnen!!');
  },

  async NewGameSilencesTheTune(open) {
    const game = await open();
    await game.started();
    await redWins(game);
    await waitForLevel(game, true, 'the victory tune sounds');
    await game.answer('Speler rood heeft gewonnen!!');
    const silenced = await silencedAfter(game, 'Button3');
    assert.ok(silenced < AT_ONCE_MS, `"Spel opnieuw" silenced the tune in ${silenced} ms`);
    // Closed before its end, the tune reports none, then or later.
    await game.page.waitForTimeout(TUNE_SECONDS * 1000);
    assert.equal(await game.page.evaluate(() => TornakelMedia.devices().reduce((ends, d) => ends + d.ends, 0)), 0);
    assert.equal(await level(game), 0);
  },

  async TuneMissing(open) {
    const game = await open({withheld: ['champion.mid']});
    await game.started();
    await redWins(game);
    // The device's own text, in the error box; the winner's box does not follow.
    await game.answer('No such file or directory.', {error: true});
    await game.page.waitForTimeout(300);
    assert.equal(await game.boxOpen(), false);
    assert.equal(await level(game), 0);
    // The music still plays.
    await game.control('Button4').click();
    await waitForLevel(game, true, 'the music sounds');
  },

  // Files that are there but are no sound: the browser's reason for the music, the synthesiser's
  // own words for the tune.
  async NotSound(open) {
    const noSound = 'Dit is geen muziek.\n';
    const game = await open({replaced: {'vrolijk.mp3': noSound, 'champion.mid': noSound}});
    await game.started();
    await game.control('Button4').click();
    const box = await game.box();
    assert.equal(box.error, true);
    assert.ok(box.text.trim() && box.text !== 'Unknown error code.', `the browser's reason: "${box.text}"`);
    await game.answer(box.text, {error: true});
    assert.deepEqual(await music(game), [], 'no audio element stays');

    await redWins(game);
    await game.answer("Doesn't look like a MIDI file: invalid MThd header.", {error: true});
    await game.page.waitForTimeout(300);
    assert.equal(await game.boxOpen(), false);
    assert.equal(await level(game), 0);
  },
};

run(scenarios);
