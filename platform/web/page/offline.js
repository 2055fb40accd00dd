// Lets the site's service worker (service-worker.js) keep the game for playing offline. It is
// registered only once the window's first frame is on the screen, so that the first visit shows
// the game as fast as without it, while the worker fetches its copy of the site meanwhile. Where a
// browser has no service workers (a page not from https or this machine), the game plays as it
// is, online.
(function() {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.PerformanceObserver) return;

  function register() {
    // A worker that cannot be had (its file not on the server, storage refused) leaves the page as
    // it is.
    navigator.serviceWorker.register('service-worker.js').catch(function() {});
  }

  // The page marks the moment its window shows (library.js).
  var observer = new PerformanceObserver(function(list) {
    if (!list.getEntriesByName('tornakel-shown').length) return;
    observer.disconnect();
    requestAnimationFrame(function() { setTimeout(register, 0); });
  });
  observer.observe({type: 'mark', buffered: true});
})();
