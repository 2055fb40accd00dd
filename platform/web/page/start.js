// Starts the game in this page. The program's files are read from the page's own folder before it
// starts, so that the site is its working folder; a file that is not there is not in that folder
// either, and the program says so as it does on a desktop. They are fetched while the program
// itself loads.
(function() {
  'use strict';
  var files = ['File1.txt', 'vrolijk.mp3', 'champion.mid'];

  function fetchFile(name) {
    return fetch(name)
      .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
      .catch(function() { return null; });
  }

  var contents = Promise.all(files.map(fetchFile));
  // The program that cannot start (its code not there, a browser without WebAssembly) says so on
  // the page, as plain text.
  function failed(error) {
    var line = document.createElement('p');
    line.className = 'tornakel-failure';
    // What the browser said, without the advice to developers its loader adds.
    var reason = String(error && error.message ? error.message : error).replace(/ Build with .*$/, '');
    line.textContent = 'Tornakel kon niet starten: ' + reason;
    document.body.append(line);
  }

  createTornakel({
    programPath: new URL('tornakel.js', document.baseURI).href,
    preRun: [function(module) {
      module.addRunDependency('files');
      contents.then(function(loaded) {
        files.forEach(function(name, i) {
          if (loaded[i]) module.FS.writeFile(name, new Uint8Array(loaded[i]));
        });
        module.removeRunDependency('files');
      });
    }],
  }).catch(failed);
})();
