#!/usr/bin/env node
// Writes the site's service worker (page/service-worker.js) into the built site, with the list of
// the site's files as the build left them and the build's name, a hash of those files and of the
// worker's own code: any change to the site is a new name. The read-me and the licences are the
// zip's, not the page's, and are left out.
//
//   node make-worker.js WORKER SITE      WORKER the worker's code, SITE the site's folder
// The worker is written only when it changes, so that what is made from the site is made anew
// only then.

'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [code, site] = process.argv.slice(2);
const WORKER = 'service-worker.js';
const LEFT_OUT = name => name === WORKER || name === 'README.txt' || name.startsWith('licences/');

const names = [];
(function walk(folder, prefix) {
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) walk(path.join(folder, entry.name), name + '/');
    else if (!LEFT_OUT(name)) names.push(name);
  }
})(site, '');
names.sort();

const source = fs.readFileSync(code, 'utf8');
const hash = crypto.createHash('sha256').update(source);
const files = names.map(name => {
  const bytes = fs.readFileSync(path.join(site, name));
  hash.update(`${name}\0${crypto.createHash('sha256').update(bytes).digest('hex')}\0`);
  return {name, size: bytes.length};
});
const build = {version: hash.digest('hex').slice(0, 16), files};

const line = /^const BUILD = null;$/m;
if (!line.test(source)) throw new Error(`${code} has no line "const BUILD = null;" to write the build into`);
const listed = `{"version": ${JSON.stringify(build.version)}, "files": [\n` +
               build.files.map(file => `  ${JSON.stringify(file)}`).join(',\n') + '\n]}';
const worker = source.replace(line, () => `const BUILD = ${listed};`);
const target = path.join(site, WORKER);
if (!fs.existsSync(target) || fs.readFileSync(target, 'utf8') !== worker) fs.writeFileSync(target, worker);
