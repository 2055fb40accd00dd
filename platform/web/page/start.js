// Starts the game in this page. The program's files are read from the page's own folder before it
// starts, so that the site is its working folder; a file that is not there is not in that folder
// either, and the program says so as it does on a desktop.
(function() {
  'use strict';
  var files = ['File1.txt', 'vrolijk.mp3', 'champion.mid'];

  function fetchFile(name) {
    return fetch(name, {cache: 'no-cache'})
      .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
      .catch(function() { return null; });
  }

  Promise.all(files.map(fetchFile)).then(function(contents) {
    return createTornakel({
      programPath: new URL('tornakel.js', document.baseURI).href,
      preRun: [function(module) {
        files.forEach(function(name, i) {
          if (contents[i]) module.FS.writeFile(name, new Uint8Array(contents[i]));
        });
      }],
    });
  });
})();
