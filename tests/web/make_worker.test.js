// The site's service worker as the build writes it (platform/web/make-worker.js): it lists every
// file of the site the page may ask for, whatever the build put there, and the build's name changes
// with any of them. Run with `node --test`.
'use strict';

const assert = require('node:assert');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const web = path.join(__dirname, '../../platform/web');

// Writes the worker into `site` and gives its build: {version, files}.
function build(site) {
  execFileSync(process.execPath, [path.join(web, 'make-worker.js'), path.join(web, 'page/service-worker.js'), site]);
  const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
  return JSON.parse(worker.match(/^const BUILD = (.*?);$/ms)[1]);
}

function site(files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tornakel-site-'));
  for (const [name, content] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(folder, name)), {recursive: true});
    fs.writeFileSync(path.join(folder, name), content);
  }
  return folder;
}

test('every file the page may ask for, in any folder of the site; not the read-me, the licences or the worker', () => {
  const folder = site({'index.html': '<!DOCTYPE html>', 'fonts/face.woff2': 'wOF2', 'File1.txt': 'tekst\r\n',
                       'README.txt': 'lees mij', 'licences/face.txt': 'OFL'});
  try {
    const first = build(folder);
    assert.deepStrictEqual(first.files, [{name: 'File1.txt', size: 7}, {name: 'fonts/face.woff2', size: 4},
                                         {name: 'index.html', size: 15}]);
    assert.match(first.version, /^[0-9a-f]{16}$/);
    // Built again as it is, the same build; the read-me changed, too (the page never asks for it).
    assert.strictEqual(build(folder).version, first.version);
    fs.writeFileSync(path.join(folder, 'README.txt'), 'lees mij ook');
    assert.strictEqual(build(folder).version, first.version);
    // A file's content changed, or one added: another build.
    fs.writeFileSync(path.join(folder, 'File1.txt'), 'tekst!\r\n');
    const second = build(folder);
    assert.notStrictEqual(second.version, first.version);
    fs.writeFileSync(path.join(folder, 'fonts/bold.woff2'), 'wOF2');
    const third = build(folder);
    assert.notStrictEqual(third.version, second.version);
    assert.ok(third.files.some(file => file.name === 'fonts/bold.woff2'));
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
