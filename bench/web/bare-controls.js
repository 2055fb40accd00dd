#!/usr/bin/env node
// Writes the bare page's list of the layout's controls (bench/web/BarePage.cpp) as C++: each
// control's kind, name, box, caption, font and colours, read from the layout the game is made
// from, so that the bare page shows what the game's window shows without reading a layout itself.
//
//   node bench/web/bare-controls.js window/Unit1.form OUTPUT.h

'use strict';

const fs = require('node:fs');

const [form, output] = process.argv.slice(2);
// The colours the layout names, as the game's window shows them (0xRRGGBB).
const COLOURS = {clBlack: 0x000000, clRed: 0xff0000, clLime: 0x00ff00, clYellow: 0xffff00, clWhite: 0xffffff,
                 clWindow: 0xffffff, clWindowText: 0x000000, clBtnFace: 0xf0f0f0, clHotLight: 0x0066cc};
const KINDS = {TShape: 'Shape', TLabel: 'Label', TEdit: 'Edit', TButton: 'Button', TMemo: 'Memo',
               TMediaPlayer: 'Player'};

const text = fs.readFileSync(form, 'latin1');
const [head, ...blocks] = text.split(/\n\s*object /);
const value = (block, key) => (block.match(new RegExp(`\\n\\s*${key.replace('.', '\\.')} = (.*)`)) || [])[1];
const quoted = string => JSON.stringify(string).replace(/[^\x20-\x7e]/g, c => `\\x${c.charCodeAt(0).toString(16)}`);
const formFont = {height: value(head, 'Font.Height'), name: value(head, 'Font.Name'), style: value(head, 'Font.Style'),
                  colour: value(head, 'Font.Color')};
const rows = blocks.map(block => {
  const [, name, type] = block.match(/^(\w+): (\w+)/);
  const own = value(block, 'ParentFont') === 'False';
  const font = key => (own && value(block, `Font.${key}`)) || formFont[key.toLowerCase()];
  const face = font('Name').replace(/^'|'$/g, '');
  const caption = (value(block, 'Caption') || '').replace(/^'|'$/g, '');
  const fields = [
    `Kind::${KINDS[type]}`, quoted(name), value(block, 'Left'), value(block, 'Top'), value(block, 'Width'),
    value(block, 'Height'), quoted(caption), Math.abs(Number(font('Height'))), quoted(face),
    /fsBold/.test(font('Style')) ? 'true' : 'false',
    `0x${COLOURS[own && value(block, 'Font.Color') ? value(block, 'Font.Color') : formFont.colour].toString(16)}`,
    `0x${COLOURS[value(block, 'Brush.Color') || 'clWhite'].toString(16)}`,
    /Shape = stCircle/.test(block) ? 'true' : 'false', value(block, 'Visible') === 'False' ? 'false' : 'true',
  ];
  return `    {${fields.join(', ')}},`;
});
fs.writeFileSync(output, `// Made by bench/web/bare-controls.js from ${form.split('/').slice(-2).join('/')}.
#pragma once

namespace bare {

enum class Kind { Shape, Label, Edit, Button, Memo, Player };

struct Control {
    Kind kind;
    const char* name;
    int left, top, width, height;
    const char* caption;
    int fontHeight;
    const char* face;
    bool bold;
    int textColour, brush;
    bool circle, visible;
};

constexpr int kFormWidth = ${value(head, 'Width')}, kFormHeight = ${value(head, 'Height')};
constexpr int kFormColour = 0x${COLOURS[value(head, 'Color')].toString(16)};

constexpr Control kControls[] = {
${rows.join('\n')}
};

} // namespace bare
`);
