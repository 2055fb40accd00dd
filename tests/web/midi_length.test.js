// The length the page gives a MIDI tune, after which it reports the tune's end: the file's own
// timing, whatever the synthesiser does after the last event. Run with `node --test`.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const source = path.join(__dirname, '../../platform/web/page/media.js');
const {midiSeconds} = new Function(fs.readFileSync(source, 'utf8') + '\nreturn TornakelMedia;')();

const vlq = (value) => {
  const bytes = [value & 0x7f];
  while ((value >>= 7) > 0)
    bytes.unshift(0x80 | (value & 0x7f));
  return bytes;
};
const u32 = (n) => [n >>> 24, (n >> 16) & 0xff, (n >> 8) & 0xff, n & 0xff];
const tempo = (microseconds) => [0xff, 0x51, 3, microseconds >> 16, (microseconds >> 8) & 0xff, microseconds & 0xff];
const endOfTrack = [0xff, 0x2f, 0];
// A track from [delta ticks, event bytes] pairs.
const track = (...events) => {
  const body = events.flatMap(([delta, bytes]) => [...vlq(delta), ...bytes]);
  return [0x4d, 0x54, 0x72, 0x6b, ...u32(body.length), ...body];
};
const smf = (format, division, ...tracks) =>
  new Uint8Array([0x4d, 0x54, 0x68, 0x64, ...u32(6), 0, format, 0, tracks.length, division >> 8, division & 0xff,
          ...tracks.flat()]);

test('the tunes of the game', () => {
  const tune = fs.readFileSync(path.join(__dirname, '../../assets/champion.mid'));
  // 4800 ticks of 480 a quarter note at 454545 microseconds each.
  assert.ok(Math.abs(midiSeconds(tune) - 4.54545) < 1e-4, String(midiSeconds(tune)));
});

test('lengths', async (t) => {
  const note = (delta) => [delta, [0x90, 60, 100]];
  const cases = [
    // No tempo given: 120 beats a minute.
    ['default tempo', smf(0, 96, track(note(0), [192, [0x80, 60, 0]], [0, endOfTrack])), 1.0],
    // The end of the track counts, though nothing sounds after the note's end.
    ['silence before the end', smf(0, 100, track(note(0), [100, [0x80, 60, 0]], [300, endOfTrack])), 2.0],
    ['a tempo change on the way',
    smf(0, 100, track([0, tempo(1000000)], note(0), [100, tempo(250000)], [400, endOfTrack])), 2.0],
    // Format 1: the tempo in the first track rules the longer second one.
    ['the longest track',
    smf(1, 100, track([0, tempo(1000000)], [0, endOfTrack]), track(note(0), [250, [0x80, 60, 0]], [0, endOfTrack])),
    2.5],
    // Running status, a program change (one data byte) and a system exclusive message.
    ['running status and other messages',
    smf(0, 100, track([0, [0xc0, 5]], note(0), [50, [62, 90]], [0, [0xf0, 3, 1, 2, 0xf7]], [50, [0x80, 60, 0]],
             [0, endOfTrack])),
    0.5],
    // 25 frames a second of 40 ticks: a tick is a millisecond, whatever the tempo.
    ['time code division', smf(0, 0xe728, track([0, tempo(250000)], note(0), [1500, endOfTrack])), 1.5],
    ['no end of track', smf(0, 100, track(note(0), [100, [0x80, 60, 0]])), 0.5],
  ];
  for (const [name, bytes, seconds] of cases)
    await t.test(name, () => assert.ok(Math.abs(midiSeconds(bytes) - seconds) < 1e-9, String(midiSeconds(bytes))));
});

test('what is no MIDI file has no length', async (t) => {
  const note0 = () => [0, [0x90, 60, 100]];
  const good = smf(0, 100, track(note0(), [100, endOfTrack]));
  const cases = [
    ['empty', new Uint8Array()],
    ['text', new TextEncoder().encode('Dit is geen muziek.\n')],
    ['header only', good.slice(0, 14)],
    ['a track cut short', good.slice(0, good.length - 2)],
    ['a track that claims less than its last event needs',
    (() => { const bytes = good.slice(); bytes[21] -= 3; return bytes; })()],
    ['data before any status', smf(0, 100, track([0, [60, 100]], [0, endOfTrack]))],
    ['no ticks a quarter note', smf(0, 0, track(note0(), [100, endOfTrack]))],
  ];
  for (const [name, bytes] of cases)
    await t.test(name, () => assert.strictEqual(midiSeconds(bytes), null));
});
