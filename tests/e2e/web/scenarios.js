#!/usr/bin/env node
// The game in a browser, played as two people play it at one computer: the same scenarios as on
// the desktops (tests/e2e/scenes.py and tests/e2e/linux/scenarios.py), in the engine TORNAKEL_ENGINE
// names (chromium, the default, firefox or webkit).
//
//   TORNAKEL_ENGINE=firefox node tests/e2e/web/scenarios.js [Scenario...]
// TORNAKEL_SITE names the built site (build/web/site); NODE_PATH finds the drivers (node_modules).

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {EMPTY, run} = require('./browser');

// The window's layout description: each control's class and its Left, Top, Width and Height, which
// are its place on the Linux build's surface too.
function layout() {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'window', 'Unit1.form'), 'utf8');
  const controls = [];
  for (const block of text.split(/\n\s*object /).slice(1)) {
    const [, name, kind] = block.match(/^(\w+): (\w+)/);
    const number = key => Number((block.match(new RegExp(`\\n\\s*${key} = (-?\\d+)`)) || [])[1]);
    controls.push({name, kind, left: number('Left'), top: number('Top'), width: number('Width'),
                   height: number('Height'), circle: /Shape = stCircle/.test(block),
                   fontColour: (block.match(/\n\s*Font\.Color = (\w+)/) || [])[1]});
  }
  return controls;
}

// The site's own faces (platform/web/CMakeLists.txt).
const FACES = ['DejaVuSansCondensed.woff2', 'DejaVuSansCondensed-Bold.woff2', 'DejaVuSans.woff2', 'DejaVuSans-Bold.woff2'];

const NO_NUMBER = {1: 'Geef een getal in!', 2: 'geef een getal in!'};
const ABOVE_SEVEN = 'Geef een getal in die kleiner is dan 7';
const BELOW_ONE = 'Geef een getal in van 1 tot en met 7';
const COLUMN_FULL = {1: 'Rij vol', 2: 'Rij voll'};
const WINNER = {1: 'Speler rood heeft gewonnen!!', 2: 'speler geel heeft gewonnen!'};
const DRAW = 'Niemand heeft gewonnen!!\nHet spel begint op nieuw!!';
const LETTER = {1: 'R', 2: 'Y'};

// The board after a piece of `player` comes to rest in `column` (1..7).
function drop(board, column, player) {
  const rows = board.map(row => row.split(''));
  for (let row = 5; row >= 0; --row) {
    if (rows[row][column - 1] === '.') {
      rows[row][column - 1] = LETTER[player];
      return rows.map(row => row.join(''));
    }
  }
  throw new Error(`column ${column} is full`);
}

// Plays (player, column) moves that place a piece without a box; gives the board.
async function play(game, moves, board = EMPTY) {
  for (const [player, column] of moves) {
    assert.equal(await game.turn(), player, 'whose turn it is');
    await game.move(player, String(column));
    board = drop(board, column, player);
    await game.waitForCells(board);
  }
  return board;
}

// Whose turn it is once the game has gone on from its box, `expected`'s when it comes to that
// within five seconds: the turn passes a moment after the box closes, and the program may wait
// for the page's sound on its way, one player's button enabled and the other's not yet disabled.
// Both are read at one moment of the page's.
async function turnAfterBox(game, expected) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const [one, two] = await game.page.evaluate(() => ['Button1', 'Button2'].map(name =>
      !document.querySelector(`.tornakel-window [data-name="${name}"]`).disabled));
    if (one !== two && (one ? 1 : 2) === expected) return expected;
    if (Date.now() > deadline) return game.turn();
    await game.page.waitForTimeout(20);
  }
}

// The page's point at (x, y) of an element.
async function centre(locator, x, y) {
  const box = await locator.boundingBox();
  return [box.x + x, box.y + y];
}

// A box is modal as on a desktop: it stands centred over the page with a layer behind it (clear,
// as a desktop's), so that a press where the window's buttons are lands on that layer, not on
// them; Tab does not reach the window; and the window goes on showing the board as it is beneath it.
async function assertModal(game, board, mover) {
  const box = await game.page.locator('dialog.tornakel-box[open]').boundingBox();
  const viewport = game.page.viewportSize();
  assert.ok(Math.abs(box.x + box.width / 2 - viewport.width / 2) <= 1 &&
            Math.abs(box.y + box.height / 2 - viewport.height / 2) <= 1,
            `the box centred over the page: ${JSON.stringify(box)}`);
  for (const name of ['Button3', `Button${mover}`]) {
    const button = await game.control(name).boundingBox();
    const hit = await game.page.evaluate(([x, y]) => {
      const element = document.elementFromPoint(x, y);
      return element && element.closest('dialog') ? 'the box' : element && (element.dataset.name || element.tagName);
    }, [button.x + button.width / 2, button.y + button.height / 2]);
    assert.equal(hit, 'the box', `a press on ${name} behind the box lands on the layer behind the box`);
  }
  for (let i = 0; i < 3; ++i) {
    await game.page.keyboard.press('Tab');
    // Out of the box, Tab reaches the browser's own controls at most, never the window's.
    assert.equal(await game.page.evaluate(() => !!(document.activeElement &&
                                                   document.activeElement.closest('.tornakel-window'))),
                 false, 'Tab from the box reaches the window beneath it');
  }
  assert.deepEqual(await game.cells(), board, 'the board beneath the box');
  assert.equal(await game.boxOpen(), true);
}

const TEXT_TOLERANCE = 32;
const BLACK = [0, 0, 0];
const WHITE = [255, 255, 255];
const LIME = [0, 255, 0];
const COLOURS = {Shape43: [255, 0, 0], Shape44: [255, 255, 0]};

const PIECE = {'.': 'leeg', R: 'rood', Y: 'geel'};

// The board's 42 cells as a screen reader names them, row by row from the top.
function cellNames(board) {
  return board.flatMap((line, row) =>
    Array.from(line, (piece, column) => `rij ${row + 1}, kolom ${column + 1}: ${PIECE[piece]}`));
}

// Every control where the layout (and so the Linux build) has it: the HTML controls' boxes, and
// in a screenshot the painted shapes' outlines and fills and the labels' text.
async function assertLayout(game) {
  await game.page.evaluate(() => document.querySelector('.tornakel-window').scrollTo(0, 0));
  const controls = layout();
  const surface = await game.page.locator('.tornakel-surface').boundingBox();
  for (const control of controls.filter(c => ['TEdit', 'TButton', 'TMemo'].includes(c.kind))) {
    const box = await game.control(control.name).boundingBox();
    assert.deepEqual([box.x - surface.x, box.y - surface.y, box.width, box.height],
                     [control.left, control.top, control.width, control.height], `the place of ${control.name}`);
  }
  const shapes = controls.filter(c => c.kind === 'TShape');
  const expected = [];
  const points = [];
  for (const shape of shapes) {
    const middle = [shape.left + (shape.width >> 1), shape.top + (shape.height >> 1)];
    if (shape.circle) {
      // Filled beside the middle (where the label with the player's number is not), and round.
      points.push([shape.left + 12, middle[1]], [shape.left + 1, shape.top + 1]);
      expected.push(COLOURS[shape.name], 'background');
    } else {
      // The outline on the box's first and last pixels, white inside.
      points.push([shape.left, middle[1]], [shape.left + shape.width - 1, middle[1]], [middle[0], shape.top],
                  [middle[0], shape.top + 1], middle);
      expected.push(BLACK, BLACK, BLACK, WHITE, WHITE);
    }
  }
  const background = (await game.screenColours([[185, 135]]))[0];
  assert.deepEqual(background, [0, 102, 204], "the window's background");
  const seen = await game.screenColours(points);
  seen.forEach((colour, i) => assert.deepEqual(colour, expected[i] === 'background' ? background : expected[i],
                                               `the screen at ${points[i]}`));
  // Each label's text, and each enabled button's caption, in its colour inside its box (a disabled
  // button's caption is greyed, as on a desktop): the pixel nearest to the font's colour within
  // TEXT_TOLERANCE of it in each channel. Thin text is antialiased into its background, and how
  // dark its strokes come out is the engine's: the buttons' 11 px captions have pixels of the
  // exact black in Chromium and Firefox, but none darker than 13 to 21 in WebKit; a caption
  // drawn in a grey, in another colour, or not at all has none that near.
  const enabled = await game.page.evaluate(() =>
    Array.from(document.querySelectorAll('.tornakel-window button:enabled'), button => button.dataset.name));
  const labels = controls.filter(c => c.kind === 'TLabel' || (c.kind === 'TButton' && enabled.includes(c.name)));
  const inside = labels.map(label => {
    const box = [];
    for (let x = label.left; x < label.left + label.width; x += 1)
      for (let y = label.top; y < label.top + label.height; y += 1) box.push([x, y]);
    return box;
  });
  const colours = await game.screenColours(inside.flat());
  let at = 0;
  labels.forEach((label, i) => {
    const text = {clLime: LIME, clRed: [255, 0, 0]}[label.fontColour] || BLACK;
    const mine = colours.slice(at, at += inside[i].length);
    const off = colour => Math.max(...colour.map((value, channel) => Math.abs(value - text[channel])));
    const nearest = mine.reduce((best, colour) => off(colour) < off(best) ? colour : best);
    assert.ok(off(nearest) <= TEXT_TOLERANCE,
              `the text of ${label.name} in its box: the colour nearest to ${text} is ${nearest}`);
  });
}

const scenarios = {
  async StartUp(open) {
    const game = await open();
    await game.started();
    assert.deepEqual(await game.cells(), EMPTY);
    assert.match(await game.control('Memo1').innerText(), /Tornakel/, 'the text of File1.txt beside the board');
    assert.equal(await game.turn(), 1);
    assert.equal(await game.focused(), 'Memo1', 'the first control in tab order has the focus');
    // The window is the layout's inside, 961 by 642; the memo reaches beyond it, so the window
    // scrolls, and shows the memo that has the focus.
    const scroll = await game.page.evaluate(() => {
      const block = document.querySelector('.tornakel-window');
      const memo = block.querySelector('[data-name="Memo1"]').getBoundingClientRect();
      const inside = block.getBoundingClientRect();
      return {size: [block.offsetWidth, block.offsetHeight], extent: block.scrollWidth,
              memoShown: memo.left >= inside.left && memo.right <= inside.left + block.clientWidth};
    });
    assert.deepEqual(scroll, {size: [961, 642], extent: 1049, memoShown: true});
    assert.equal(await game.boxOpen(), false, 'no box at start');
    assert.equal(await game.page.title(), 'Form1', "the window's caption, as a title bar shows it");
  },

  // Every control where the layout (and so the Linux build) has it.
  async Layout(open) {
    const game = await open();
    await game.started();
    await assertLayout(game);
  },

  // The page brings its own faces, so a system without the DejaVu ones (a browser on Windows or a
  // Mac) shows the same game: with a font set of Wine's faces alone, the window has the same size,
  // its controls the same places and the board and the labels the same pixels as where DejaVu is
  // installed. That font set truly lacks them: without the site's faces the labels are drawn in
// another face.
  async OwnFaces(open) {
    async function look(options) {
      const game = await open(options);
      await game.started();
      const seen = await game.page.evaluate(() => {
        const block = document.querySelector('.tornakel-window');
        block.scrollTo(0, 0);
        const surface = block.querySelector('.tornakel-surface').getBoundingClientRect();
        const controls = {};
        for (const control of block.querySelectorAll('[data-control]')) {
          const box = control.getBoundingClientRect();
          controls[control.dataset.name] = [box.x - surface.x, box.y - surface.y, box.width, box.height];
        }
        return {window: [block.offsetWidth, block.offsetHeight], controls,
                pixels: block.querySelector('canvas').toDataURL('image/png')};
      });
      await game.close();
      return seen;
    }
    const withDejaVu = await look();
    // The tests' own font set, with Wine's faces (fonts-wine) in place of DejaVu's: the same
    // rendering rules, other faces.
    const conf = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-fonts-')), 'fonts.conf');
    const ours = fs.readFileSync(path.join(__dirname, '..', '..', 'support', 'fonts.conf'), 'utf8');
    fs.writeFileSync(conf, ours.replace(/<dir>[^<]*<\/dir>/, '<dir>/usr/share/wine/fonts</dir>'));
    const before = process.env.FONTCONFIG_FILE;
    process.env.FONTCONFIG_FILE = conf;
    let withoutDejaVu, withoutFaces;
    try {
      withoutDejaVu = await look({ownBrowser: true});
      withoutFaces = await look({ownBrowser: true, withheld: FACES});
    } finally {
      process.env.FONTCONFIG_FILE = before;
      fs.rmSync(path.dirname(conf), {recursive: true, force: true});
    }
    assert.deepEqual(withoutDejaVu.window, withDejaVu.window, 'the window without DejaVu');
    assert.deepEqual(withoutDejaVu.controls, withDejaVu.controls, 'the controls without DejaVu');
    if (withoutDejaVu.pixels !== withDejaVu.pixels) {
      for (const [name, seen] of [['with', withDejaVu], ['without', withoutDejaVu]])
        fs.writeFileSync(path.resolve(`web-OwnFaces-${name}-DejaVu.png`), Buffer.from(seen.pixels.split(',')[1], 'base64'));
      assert.fail('the board and the labels drawn otherwise without DejaVu (web-OwnFaces-*.png)');
    }
    assert.notEqual(withoutFaces.pixels, withDejaVu.pixels, "the labels without DejaVu or the site's faces");
  },

  // What a screen reader finds: the board as a grid of 42 named cells, read from the engine's
  // accessibility tree after each move, each change said once through a polite live region; the
  // entry boxes' and the discs' names; nothing of the canvas itself.
  async Accessibility(open) {
    const game = await open();
    await game.started();
    const tree = await game.page.accessibility();
    assert.equal(await tree.count('grid', 'Speelbord'), 1, 'the board as a grid');
    assert.equal(await tree.count('row'), 6, "the grid's rows");
    for (const [role, name] of [['textbox', 'Kolom voor speler 1 (rood)'], ['textbox', 'Kolom voor speler 2 (geel)'],
                                ['img', 'Schijf van speler 1 (rood)'], ['img', 'Schijf van speler 2 (geel)'],
                                ['button', 'Spel opnieuw']])
      assert.equal(await tree.count(role, name), 1, `the ${role} '${name}'`);
    // The labels' text and the canvas, where the engine's tree shows text and canvases as nodes of
    // their own.
    if (game.engine === 'chromium') {
      assert.equal(await tree.count('text', 'TORNAKEL!!!'), 1, 'the label TORNAKEL!!!');
      assert.equal(await tree.count('canvas'), 0, 'the canvas is hidden from the reader');
    }
    assert.deepEqual(await game.accessibleCells(cellNames(EMPTY)), cellNames(EMPTY));
    // A reader walking the grid says each cell's row and column from the grid's own numbering,
    // which must be the one in the cell's name.
    const numbering = await game.page.evaluate(() =>
      Array.from(document.querySelectorAll('.tornakel-window [role="gridcell"]'), cell =>
        `rij ${cell.closest('[role="row"]').getAttribute('aria-rowindex')}, ` +
        `kolom ${cell.getAttribute('aria-colindex')}: ${cell.textContent.split(': ')[1]}`));
    assert.deepEqual(numbering, cellNames(EMPTY), "the grid's row and column numbers");

    let board = EMPTY;
    for (const [player, column] of [[1, 4], [2, 4], [1, 5]]) {
      await game.move(player, String(column));
      board = drop(board, column, player);
      await game.waitForCells(board);
      const row = 6 - board.filter(line => line[column - 1] !== '.').length + 1;
      const name = `rij ${row}, kolom ${column}: ${PIECE[LETTER[player]]}`;
      assert.deepEqual(await game.heard(), [name], 'the move said once');
      assert.deepEqual(await game.accessibleCells(cellNames(board)), cellNames(board));
    }
    // A new game: each piece that goes is said once, and nothing else.
    await game.control('Button3').click();
    await game.waitForCells(EMPTY);
    assert.deepEqual((await game.heard()).sort(),
                     ['rij 5, kolom 4: leeg', 'rij 6, kolom 4: leeg', 'rij 6, kolom 5: leeg']);
    assert.deepEqual(await game.accessibleCells(cellNames(EMPTY)), cellNames(EMPTY));
  },

  async MissingText(open) {
    const game = await open({withheld: ['File1.txt']});
    const box = await game.box();
    assert.equal(await game.page.locator('.tornakel-window').isVisible(), false, 'the window showed before the box');
    assert.deepEqual(box, {caption: 'tornakel', text: 'File not found.', error: true});
    await game.answer('File not found.', {error: true});
    // Then the window, with an empty memo and a board ready to play on.
    await game.started();
    assert.equal(await game.control('Memo1').innerText(), '');
    await play(game, [[1, 2]]);
  },

  // A server that never answers for the text file: the page gives up on it after ten seconds of
  // silence, and the game starts as where the file is not there.
  async TextThatNeverComes(open) {
    const game = await open({held: ['File1.txt']});
    await game.answer('File not found.', {error: true});
    await game.started();
    assert.equal(await game.control('Memo1').innerText(), '');
    await play(game, [[1, 2]]);
  },

  // A page whose program is not on the server says so instead of staying empty.
  async MissingProgram(open) {
    const game = await open({withheld: ['tornakel.wasm']});
    const failure = game.page.locator('.tornakel-failure');
    await failure.waitFor();
    assert.match(await failure.textContent(), /^Tornakel kon niet starten: ./);
    assert.doesNotMatch(await failure.textContent(), /Build with/, "the loader's advice to developers");
    assert.equal(await game.page.locator('.tornakel-window').count(), 0);
  },

  // Text from outside is shown as it is, never read as markup: the text file's lines in the memo.
  async PlainText(open) {
    const lines = ['<b>vet</b> & <i>schuin</i>', '<img src="x" onerror="window.ran = true">', '&amp; <!-- -->'];
    const game = await open({replaced: {'File1.txt': Buffer.from(lines.join('\r\n') + '\r\n', 'latin1')}});
    await game.started();
    assert.equal(await game.control('Memo1').innerText(), lines.join('\n'));
    assert.equal(await game.page.locator('b, i, img').count(), 0, 'markup made into elements');
    assert.equal(await game.page.evaluate(() => typeof window.ran), 'undefined', 'a script ran');
  },

  async MovesAndTurn(open) {
    const game = await open();
    await game.started();
    // (player, typed text, column it means, by keyboard): the forms a column number may take.
    let board = EMPTY;
    for (const [player, text, column, keyboard] of
         [[1, '4', 4, false], [2, '4', 4, true], [1, '+3', 3, true], [2, ' 7', 7, false], [1, '07', 7, false]]) {
      assert.equal(await game.turn(), player);
      await game.move(player, text, {keyboard});
      board = drop(board, column, player);
      await game.waitForCells(board);
      assert.equal(await game.control(`Edit${player}`).inputValue(), '', "a placed piece empties the mover's box");
    }

    // (typed text, box text, error box, beeps, the box keeps the text): each refusal keeps the turn.
    const refusals = [
      ['drie', NO_NUMBER[2], false, 1, false],
      ['', NO_NUMBER[2], false, 1, false],
      ['3a', NO_NUMBER[2], false, 1, false],
      ['8', ABOVE_SEVEN, false, 1, false],
      ['0', BELOW_ONE, false, 1, false],
      ['2.5', "'2.5' is not a valid integer value.", true, 0, true],
      ['99999999999', "'99999999999' is not a valid integer value.", true, 0, true],
    ];
    for (const [text, message, error, beeps, kept] of refusals) {
      const before = await game.beeps();
      await game.move(2, text);
      await game.box();
      await assertModal(game, board, 2);
      await game.answer(message, {error});
      assert.equal(await game.beeps() - before, beeps, `the beeps for '${text}'`);
      assert.deepEqual(await game.cells(), board);
      assert.equal(await game.turn(), 2);
      // The game goes on from its box (and empties the entry box) a moment after the box closes.
      const expected = kept ? text : '';
      for (let tries = 0; tries < 100 && await game.control('Edit2').inputValue() !== expected; ++tries)
        await game.page.waitForTimeout(50);
      assert.equal(await game.control('Edit2').inputValue(), expected, `what the box keeps of '${text}'`);
    }

    board = await play(game, [[2, 7], [1, 7], [2, 7], [1, 7]], board);
    assert.deepEqual(board.map(row => row[6]), 'RYRYRY'.split(''));
    for (const [player, fallback] of [[2, 1], [1, 2]]) {
      const before = await game.beeps();
      await game.move(player, '7');
      await game.answer(COLUMN_FULL[player]);
      assert.equal(await game.beeps(), before, 'a full column is refused without a beep');
      assert.equal(await game.turn(), player);
      // The number stays to be corrected: pressing again is refused the same way.
      assert.equal(await game.control(`Edit${player}`).inputValue(), '7');
      await game.control(`Button${player}`).click();
      await game.answer(COLUMN_FULL[player]);
      board = await play(game, [[player, fallback]], board);
    }
  },

  // A win: the winning piece is seen beneath the winner's box, the game goes on on the same board
  // after it, and a new game empties it. After a new game the turn stays where it was, so yellow
  // opens the second game.
  async Win(open) {
    const game = await open();
    await game.started();
    const games = [
      [1, [[1, 1], [2, 2], [1, 1], [2, 2], [1, 1], [2, 2]], 1,
       ['.......', '.......', 'R......', 'RY.....', 'RY.....', 'RY.....']],
      [2, [[2, 3], [1, 3], [2, 4], [1, 4], [2, 5], [1, 5]], 6,
       ['.......', '.......', '.......', '.......', '..RRR..', '..YYYY.']],
    ];
    for (const [winner, moves, column, final] of games) {
      await play(game, moves);
      await game.move(winner, String(column));
      await game.box();
      await game.waitForCells(final);
      await assertModal(game, final, winner);
      await game.answer(WINNER[winner]);
      assert.deepEqual(await game.cells(), final);
      const loser = 3 - winner;
      assert.equal(await turnAfterBox(game, loser), loser);
      assert.equal(await game.control(`Edit${winner}`).inputValue(), '', "the winner's box is emptied");
      // Play goes on on the same board until a new game; the winner's four stays, and so does the
      // message at the winner's every move.
      const after = drop(await play(game, [[loser, 7]], final), 7, winner);
      await game.move(winner, '7');
      await game.box();
      await game.waitForCells(after);
      await game.answer(WINNER[winner]);
      await game.control('Button3').click();
      await game.waitForCells(EMPTY);
      assert.equal(await game.turn(), loser, 'a new game leaves the turn where it was');
    }
  },

  async Draw(open) {
    const game = await open();
    await game.started();
    // 42 pieces, red first, no four for either player at any point.
    const moves = Array.from('643426421252361677317153414534371522655677', (c, i) => [1 + (i % 2), Number(c)]);
    const board = await play(game, moves.slice(0, -1));
    const before = await game.beeps();
    await game.move(2, '7');
    const full = drop(board, 7, 2);
    await game.box();
    // The page goes on painting under the box: the last piece is seen beneath it.
    await game.waitForCells(full);
    await game.answer(DRAW);
    assert.equal(await game.beeps() - before, 1, 'the draw beeps once');
    await game.waitForCells(EMPTY);
    assert.equal(await game.turn(), 1);
    await play(game, [[1, 4]]);
  },

  // The keys after a move: the button that made it is disabled by it while it has the focus; the
  // focus then goes to no control, so keys do nothing, and Tab goes on from that button.
  async Focus(open) {
    const game = await open();
    await game.started();
    const keysChangeNothing = async board => {
      for (const key of ['Space', '5', 'Enter']) await game.page.keyboard.press(key);
      await game.page.waitForTimeout(300);
      assert.equal(await game.boxOpen(), false, 'a key opened a box');
      assert.deepEqual(await game.cells(), board);
      assert.equal(await game.control('Edit2').inputValue(), '', "a key reached player 2's box");
      assert.equal(await game.control('Edit1').inputValue(), '', "a key reached player 1's box");
    };
    // A press on the board leaves the focus in the entry box.
    await game.control('Edit1').click();
    await game.page.mouse.click(...(await centre(game.page.locator('.tornakel-window canvas'), 300, 300)));
    await game.page.keyboard.type('3');
    assert.equal(await game.control('Edit1').inputValue(), '3', 'the key went to the entry box');
    await game.control('Button1').click();
    let board = drop(EMPTY, 3, 1);
    await game.waitForCells(board);
    await keysChangeNothing(board);
    // Tab goes on from "Speler 1" to "Speler 2", enabled by the move: Space presses it.
    await game.page.keyboard.press('Tab');
    assert.equal(await game.focused(), 'Button2');
    await game.page.keyboard.press('Space');
    await game.answer(NO_NUMBER[2]);
    assert.equal(await game.focused(), 'Button2', 'the focus comes back from the box to where it was');
    // A press that leaves the focus where it was, as Safari's and Firefox's on macOS do: the button
    // takes it all the same, as a desktop's does, and has it back after the box.
    await game.control('Edit2').click();
    await game.page.evaluate(() => document.addEventListener('mousedown', event => {
      if (event.target.tagName === 'BUTTON') event.preventDefault();
    }, {capture: true, once: true}));
    await game.control('Button2').click();
    await game.answer(NO_NUMBER[2]);
    assert.equal(await game.focused(), 'Button2', 'the focus back on the button pressed, not on the entry box');

    await game.move(2, '4', {keyboard: true});
    board = drop(board, 4, 2);
    await game.waitForCells(board);
    await keysChangeNothing(board);
    // After "Speler 2" comes "Spel opnieuw", also when a press beside the window has left the focus
    // on the page; back from there, the disabled "Speler 2" is passed by.
    await game.page.mouse.click(1050, 700);
    assert.equal(await game.focused(), 'body');
    await game.page.keyboard.press('Tab');
    assert.equal(await game.focused(), 'Button3');
    await game.page.keyboard.press('Shift+Tab');
    assert.equal(await game.focused(), 'Button1');
    await game.page.keyboard.press('Tab');
    assert.equal(await game.focused(), 'Button3');
    await game.page.keyboard.press('Space');
    await game.waitForCells(EMPTY);
    assert.equal(await game.boxOpen(), false);
  },
};

run(scenarios);
