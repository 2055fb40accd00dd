// The media devices' side of the page, linked into the program as its imports (see ../PageCalls.h).
// The devices themselves are media.js's, a script of the page.

var tornakelMedia = {
  web_media_open: function(id, fileName, bytes, size) {
    // Copied before the wait, while the program's memory surely holds them.
    var name = UTF8ToString(fileName);
    var data = HEAPU8.slice(bytes, bytes + size);
    return Asyncify.handleSleep(function(wakeUp) {
      // The program's stack is suspended until the sound is ready: the window's input waits.
      WebPage.wait(true);
      function done(failure) {
        WebPage.wait(false);
        TornakelMedia.lastFailure = failure;
        wakeUp(failure === null ? -1 : lengthBytesUTF8(failure));
      }
      TornakelMedia.open(id, name, data).then(done, function(error) {
        done(String((error && error.message) || error || 'Unknown error code'));
      });
    });
  },

  web_media_failure: function(buffer, size) {
    stringToUTF8(TornakelMedia.lastFailure || '', buffer, size);
    TornakelMedia.lastFailure = null;
  },

  web_media_play: function(id) {
    // Told as the program's input is: not while it waits for the page.
    TornakelMedia.onEnded(function(ended) {
      WebPage.whenFree(function() { _web_media_ended(ended); });
    });
    TornakelMedia.play(id);
  },

  web_media_close: function(id) {
    TornakelMedia.close(id);
  },

  web_media_forget: function(id) {
    TornakelMedia.forget(id);
  },

  web_media_warm_up: function() {
    // Once the window's first frame is on the screen: the synthesiser is a large script to run,
    // and the window does not wait for it.
    requestAnimationFrame(function() {
      setTimeout(function() { TornakelMedia.warmUp(); }, 0);
    });
  },
};

tornakelMedia['web_media_open__deps'] = ['$Asyncify', '$WebPage'];
tornakelMedia['web_media_play__deps'] = ['$WebPage'];
mergeInto(LibraryManager.library, tornakelMedia);
