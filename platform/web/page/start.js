// Starts the game in this page. The program's files are read from the page's own folder, so that
// the site is its working folder; a file that is not there is not in that folder either, and the
// program says so as it does on a desktop. The text file is read while the window is made, so the
// program starts once it is in; the sounds are read only when a media player opens them, so they
// come meanwhile, and an Open waits for them (web_files_wait).
(function() {
  'use strict';
  var atStart = ['File1.txt'];
  var later = ['vrolijk.mp3', 'champion.mid'];

  function fetchAll(names) {
    return Promise.all(names.map(window.tornakelFetch)).then(function(loaded) {
      return names.map(function(name, i) { return {name: name, bytes: loaded[i]}; });
    });
  }

  function store(module, files) {
    files.forEach(function(file) {
      if (file.bytes) module.FS.writeFile(file.name, new Uint8Array(file.bytes));
    });
  }

  var first = fetchAll(atStart);
  var rest = fetchAll(later);

  // The window's faces (preloaded by the page's head) are in before the window is measured, so
  // that its text has the same size in every browser; a face the server does not give in ten
  // seconds is waited for no longer, and the browser's own stands in.
  var faces = Promise.race([
    Promise.all(Array.prototype.map.call(document.querySelectorAll('link[data-face]'), function(link) {
      return document.fonts.load(link.dataset.face).catch(function() {});
    })),
    new Promise(function(resolve) { setTimeout(resolve, 10000); }),
  ]);
  // The rest of the site's faces (the boxes') come once the window shows.
  function loadOtherFaces() {
    document.fonts.forEach(function(face) {
      if (face.status === 'unloaded') face.load().catch(function() {});
    });
  }
  var shown = false;
  // The program that cannot start (its code not there, a browser without WebAssembly) says so on
  // the page, as plain text.
  function failed(error) {
    if (shown) return;
    shown = true;
    var line = document.createElement('p');
    line.className = 'tornakel-failure';
    // What the browser said, without the advice to developers its loader adds.
    var reason = String(error && error.message ? error.message : error).replace(/ Build with .*$/, '');
    line.textContent = 'Tornakel kon niet starten: ' + reason;
    document.body.append(line);
  }

  createTornakel({
    programPath: new URL('tornakel.js', document.baseURI).href,
    // The code compiled by the page's head as it came in.
    instantiateWasm: function(imports, receive) {
      window.tornakelCode
        .then(function(code) {
          performance.mark('tornakel-compiled');
          return WebAssembly.instantiate(code, imports).then(function(instance) { receive(instance, code); });
        })
        .catch(failed);
      return {};
    },
    // The marks say where the start's time goes, in the browser's tools and to bench/web.
    onRuntimeInitialized: function() {
      performance.mark('tornakel-main');
      setTimeout(loadOtherFaces, 0);
    },
    preRun: [function(module) {
      module.addRunDependency('files');
      module.addRunDependency('faces');
      first.then(function(files) {
        store(module, files);
        module.removeRunDependency('files');
      });
      faces.then(function() { module.removeRunDependency('faces'); });
      module.filesComing = rest.then(function(files) {
        module.filesComing = null;
        store(module, files);
      });
    }],
  }).catch(failed);
})();
