// The page's side of the browser backend, linked into the program as its imports (see
// ../PageCalls.h). A window is a block of the page: a canvas the core paints on, the HTML controls
// above it, and an invisible layer that tells a screen reader what the canvas shows. Boxes are one
// modal <dialog>. Texts from the program, the text file or the player are only ever set as text
// (textContent, value), never read as markup.

var tornakelPage = {
  $WebPage: {
    // The codes the program's calls carry, named as in ../PageCalls.h (tests/web/page_codes.test.js
    // holds the two lists to each other).
    codes: {
      Measure: {ClientWidth: 0, ClientHeight: 1, HorzScrollBar: 2, VertScrollBar: 3, CanvasWidth: 4, CanvasHeight: 5},
      AccessRole: {Label: 0, Graphic: 1, Table: 2},
      ControlKind: {Edit: 0, Button: 1, Memo: 2},
    },
    windows: {},
    controls: {},
    box: null,      // the box's parts, made at its first use
    boxOpen: false,
    waiting: false,  // the program waits for the page (a sound readied, the page's files): wait()
    // What came for the program while it waited, kept for when it is done: the window's presses
    // and Tabs, and the page's notices. A desktop program busy in a call takes the input that came
    // meanwhile once the call is done, in order; so does this one, rather than have a press come to
    // nothing, or run a second handler inside the one that waits.
    pending: [],
    // How many presses are kept at most: a player makes a few in a wait of a second or two.
    pendingLimit: 16,
    audio: null,

    colour: function(rgb) {
      return '#' + (0x1000000 + rgb).toString(16).slice(1);
    },

    place: function(element, left, top, width, height) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    },

    // The program waits for the page from wait(true) to wait(false), and what comes for it
    // meanwhile is kept and handed over after.
    wait: function(on) {
      WebPage.waiting = on;
      WebPage.showBusy();
      // Once the program, woken, has gone back to the page's loop (or into its next wait).
      if (!on && WebPage.pending.length) setTimeout(WebPage.deliver, 0);
    },

    // The windows say they are busy (to a screen reader, and to whoever waits for them to be done)
    // while the program waits or input is still to be taken.
    showBusy: function() {
      var busy = WebPage.waiting || WebPage.pending.length > 0;
      for (var id in WebPage.windows) {
        if (busy) WebPage.windows[id].block.setAttribute('aria-busy', 'true');
        else WebPage.windows[id].block.removeAttribute('aria-busy');
      }
    },

    // The box is closed, and the program not yet woken from it: the browser says so a moment later.
    boxClosing: function() {
      return WebPage.boxOpen && !WebPage.box.dialog.open;
    },

    // Calls `call` into the program now, or once it no longer waits, after what came before. A
    // player's input (`input`) goes nowhere while a box is open, also when the box opened after
    // the press (the box has the input then, as on a desktop), nor beyond pendingLimit; input that
    // comes as the box closes is taken once the program goes on from it.
    whenFree: function(call, input) {
      if (input && WebPage.boxOpen && !WebPage.boxClosing()) return;
      if (!WebPage.waiting && !(input && WebPage.boxOpen) && !WebPage.pending.length) {
        call();
        return;
      }
      if (input && WebPage.pending.filter(function(p) { return p.input; }).length >= WebPage.pendingLimit) return;
      WebPage.pending.push({call: call, input: !!input});
      WebPage.showBusy();
    },

    deliver: function() {
      while (WebPage.pending.length && !WebPage.waiting) {
        var next = WebPage.pending[0];
        if (next.input && WebPage.boxOpen) {
          if (WebPage.boxClosing()) return;
          WebPage.pending.shift();
          continue;
        }
        WebPage.pending.shift();
        next.call();
      }
      WebPage.showBusy();
    },

    // A press of button `id`, taken when it comes to the program: a button that has since been
    // disabled, hidden or removed takes none, as on a desktop.
    press: function(id) {
      WebPage.whenFree(function() {
        var record = WebPage.controls[id];
        if (record && !record.element.disabled && !record.element.hidden) _web_pressed(id);
      }, true);
    },

    tab: function(win, backwards) {
      WebPage.whenFree(function() {
        if (WebPage.windows[win.id] === win) _web_tab(win.id, backwards);
      }, true);
    },

    // The Tab key, with Shift or without. WebKitGTK names Shift+Tab's key Unidentified (the
    // system's key for it is a left tab of its own), and would move the focus its own way.
    isTab: function(event) {
      return event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab');
    },

    windowOf: function(control) {
      var record = WebPage.controls[control];
      return record ? WebPage.windows[record.window] : null;
    },

    // Where the player has put the focus in the window: the control that has it, or none when the
    // window itself holds it. The browser gives the focus back to where it was as a box closes;
    // where the program put it while the box stood is where it goes (restoreFocus).
    noteFocus: function(win) {
      var element = document.activeElement;
      if (WebPage.boxOpen || !element || !win.block.contains(element)) return;
      var control = element.dataset.control;
      win.focused = control ? Number(control) : null;
    },

    // Where the focus goes back to once a box is closed: the control that had it, or the window.
    restoreFocus: function() {
      for (var id in WebPage.windows) {
        var win = WebPage.windows[id];
        if (win.block.style.display === 'none') continue;
        var record = win.focused !== null ? WebPage.controls[win.focused] : null;
        if (record) record.element.focus({preventScroll: true});
        else win.block.focus({preventScroll: true});
      }
    },

    paintSoon: function(win) {
      if (win.frame) return;
      win.frame = requestAnimationFrame(function() {
        win.frame = 0;
        if (WebPage.windows[win.id] === win) WebPage.paintNow(win);
      });
    },

    paintNow: function(win) {
      if (win.frame) {
        cancelAnimationFrame(win.frame);
        win.frame = 0;
      }
      // The canvas has a pixel for each of the screen's (a display that scales the page has more
      // of them than the layout has, a window scaled down to fit fewer), and the core paints in
      // the layout's.
      var scale = (window.devicePixelRatio || 1) * (win.fit || 1);
      if (win.canvas.width !== Math.round(win.width * scale)) {
        win.canvas.width = Math.round(win.width * scale);
        win.canvas.height = Math.round(win.height * scale);
      }
      win.context.setTransform(scale, 0, 0, scale, 0, 0);
      _web_paint(win.id);
    },

    // On a screen smaller than the window (a tablet's, a phone's), the window is shown whole:
    // scaled down to fit with the page's margin, its layout unchanged inside, as a desktop zoomed
    // out would show it. The player can still pinch to zoom in. On a screen as large as the window,
    // nothing changes.
    fit: function(win) {
      var block = win.block;
      var page = document.documentElement;
      if (WebPage.margin === undefined)
        WebPage.margin = parseFloat(getComputedStyle(document.body).paddingTop) || 0;
      var margin = 2 * WebPage.margin;
      var fit = Math.min(1, page.clientWidth / (block.offsetWidth + margin),
                         page.clientHeight / (block.offsetHeight + margin));
      if (fit === (win.fit || 1)) return;
      win.fit = fit;
      var scaled = fit < 1;
      document.body.style.padding = scaled ? WebPage.margin * fit + 'px' : '';
      block.style.transform = scaled ? 'scale(' + fit + ')' : '';
      // The room the window does not take on the page is given back, so the page does not scroll.
      block.style.marginBottom = scaled ? (fit - 1) * block.offsetHeight + 'px' : '';
    },

    // A browser that draws its scroll bars over what they scroll takes no room for them (WebKit
    // on Linux and on macOS), and the window's inside would be as large with them as without:
    // the page then draws its own beside the inside, as a desktop's are (tornakel.css). Noted
    // before the first window is made, as a browser gives an element the bars it will have once.
    noteOverlayBars: function() {
      if (WebPage.barsNoted) return;
      WebPage.barsNoted = true;
      var probe = document.createElement('div');
      probe.style.cssText = 'position: absolute; visibility: hidden; overflow: scroll; width: 100px; height: 100px';
      document.body.append(probe);
      if (probe.offsetWidth === probe.clientWidth) document.documentElement.classList.add('tornakel-overlay-bars');
      probe.remove();
    },

    setExtent: function(win, width, height) {
      win.width = width;
      win.height = height;
      win.surface.style.width = win.canvas.style.width = width + 'px';
      win.surface.style.height = win.canvas.style.height = height + 'px';
      win.canvas.width = 0;
      // The page's own bars, once both show, stay while the inside fits only without either of
      // them: the window is laid out once without bars, and then takes those it needs.
      if (document.documentElement.classList.contains('tornakel-overlay-bars')) {
        var block = win.block, left = block.scrollLeft, top = block.scrollTop;
        block.style.overflow = 'hidden';
        void block.offsetWidth;
        block.style.overflow = '';
        block.scrollLeft = left;
        block.scrollTop = top;
      }
      WebPage.paintSoon(win);
    },

    // A memo is a block of lines in blocks of lines, each laid out only when it is in view, so
    // that a text file of many megabytes shows at once, where a <textarea> lays out every line of
    // it before the window shows. Edited as plain text; its text is its blocks' lines.
    memoBlockLines: 256,

    setMemoText: function(element, text) {
      var lines = text.split('\n');
      // A block's height before it is first laid out: its lines at the font's line height.
      var size = /(\d+)px/.exec(element.style.font);
      var lineHeight = Math.ceil((size ? Number(size[1]) : 11) * 1.2);
      // No block is left empty: the caret cannot stand in a block with no line, and the browser
      // puts what is typed beside it instead (Firefox then breaks a line behind the caret). An
      // empty memo has no block, and takes what is typed as its own text; an empty last line is
      // the line break that ends the block before it.
      var blocks = [];
      for (var first = 0; first < lines.length; first += WebPage.memoBlockLines) {
        var part = lines.slice(first, first + WebPage.memoBlockLines);
        if (part.length === 1 && part[0] === '') {
          if (blocks.length) blocks[blocks.length - 1].textContent += '\n';
          break;
        }
        var block = document.createElement('div');
        block.textContent = part.join('\n');
        block.style.containIntrinsicBlockSize = 'auto ' + part.length * lineHeight + 'px';
        blocks.push(block);
      }
      element.replaceChildren.apply(element, blocks);
    },

    memoText: function(element) {
      // The blocks as the page made them, or as editing left them: each a block of text alone.
      var lines = [];
      for (var node = element.firstChild; node; node = node.nextSibling) {
        if (node.nodeName !== 'DIV' || node.childElementCount !== 0) return element.innerText.replace(/\n$/, '');
        lines.push(node.textContent);
      }
      return lines.join('\n');
    },

    textOf: function(record) {
      var kinds = WebPage.codes.ControlKind;
      if (record.kind === kinds.Button) return record.element.textContent;
      if (record.kind === kinds.Memo) return WebPage.memoText(record.element);
      return record.element.value;
    },

    setEnabled: function(record, enabled) {
      var element = record.element;
      if (record.kind !== WebPage.codes.ControlKind.Memo) {
        element.disabled = !enabled;
        return;
      }
      // A block has no disabled state of its own: it takes neither the focus nor typing.
      element.contentEditable = enabled && !record.readOnly ? 'plaintext-only' : 'false';
      element.tabIndex = enabled ? 0 : -1;
      if (enabled) element.removeAttribute('aria-disabled');
      else element.setAttribute('aria-disabled', 'true');
      element.classList.toggle('tornakel-disabled', !enabled);
    },

    makeBox: function() {
      var dialog = document.createElement('dialog');
      dialog.className = 'tornakel-box';
      var caption = document.createElement('div');
      caption.className = 'tornakel-box-caption';
      caption.id = 'tornakel-box-caption';
      var body = document.createElement('div');
      body.className = 'tornakel-box-body';
      var icon = document.createElement('div');
      icon.className = 'tornakel-box-icon';
      icon.setAttribute('aria-hidden', 'true');
      // The stop sign of an error box: a red disc with a white cross.
      icon.innerHTML = '<svg width="32" height="32" viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" ' +
                       'fill="#d00" stroke="#800"/><path d="M10 10L22 22M22 10L10 22" stroke="#fff" ' +
                       'stroke-width="4"/></svg>';
      var text = document.createElement('p');
      text.className = 'tornakel-box-text';
      text.id = 'tornakel-box-text';
      body.append(icon, text);
      var buttons = document.createElement('div');
      buttons.className = 'tornakel-box-buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      ok.addEventListener('click', function() { dialog.close(); });
      buttons.append(ok);
      dialog.append(caption, body, buttons);
      dialog.setAttribute('aria-labelledby', caption.id);
      dialog.setAttribute('aria-describedby', text.id);
      document.body.append(dialog);
      return {dialog: dialog, caption: caption, icon: icon, text: text, ok: ok};
    },
  },

  // The calls in the groups PageCalls.h declares them in: the program as a whole first.

  web_run: function() {
    // Nothing wakes it: the page's window goes with the page.
    return Asyncify.handleSleep(function() {});
  },

  web_show_message: function(error, caption, text) {
    return Asyncify.handleSleep(function(wakeUp) {
      var box = WebPage.box || (WebPage.box = WebPage.makeBox());
      box.caption.textContent = UTF8ToString(caption);
      box.text.textContent = UTF8ToString(text);
      box.icon.hidden = !error;
      box.dialog.classList.toggle('tornakel-error', !!error);
      box.dialog.addEventListener('close', function() {
        WebPage.boxOpen = false;
        WebPage.restoreFocus();
        if (WebPage.pending.length) setTimeout(WebPage.deliver, 0);
        wakeUp();
      }, {once: true});
      WebPage.boxOpen = true;
      box.dialog.showModal();
      box.ok.focus();
    });
  },

  web_files_wait: function() {
    // The page's files still on their way (start.js) are in the working folder once this returns;
    // the window's input waits meanwhile, as for a sound being opened.
    // Through the sleep even when they are in: on waking, the program's stack is rebuilt through
    // this call, which must then end the sleep.
    return Asyncify.handleSleep(function(wakeUp) {
      var coming = Module['filesComing'];
      if (!coming) return wakeUp();
      WebPage.wait(true);
      // A file that could not be stored is not in the folder, and the Open says so.
      function done() {
        WebPage.wait(false);
        wakeUp();
      }
      coming.then(done, done);
    });
  },

  web_beep: function() {
    // A short tone, as a desktop's bell; a page that may not sound stays silent.
    try {
      var audio = WebPage.audio || (WebPage.audio = new AudioContext());
      if (audio.state === 'suspended') audio.resume();
      var tone = audio.createOscillator();
      var volume = audio.createGain();
      var now = audio.currentTime;
      tone.frequency.value = 880;
      volume.gain.setValueAtTime(0.25, now);
      volume.gain.exponentialRampToValueAtTime(0.001, now + 0.15);
      tone.connect(volume).connect(audio.destination);
      tone.start(now);
      tone.stop(now + 0.15);
    } catch (e) {
    }
  },

  web_program_path_length: function() {
    return lengthBytesUTF8(Module['programPath'] || 'tornakel');
  },

  web_program_path: function(buffer, size) {
    stringToUTF8(Module['programPath'] || 'tornakel', buffer, size);
  },

  web_measure: function(font, text, width, height) {
    var context = WebPage.measurer || (WebPage.measurer = document.createElement('canvas').getContext('2d'));
    context.font = UTF8ToString(font);
    var metrics = context.measureText(UTF8ToString(text));
    HEAP32[width >> 2] = Math.ceil(metrics.width);
    HEAP32[height >> 2] = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
  },

  // A window.

  web_window_new: function(id, name, caption, width, height, background) {
    WebPage.noteOverlayBars();
    var block = document.createElement('div');
    block.className = 'tornakel-window';
    block.dataset.name = UTF8ToString(name);
    block.tabIndex = -1;
    block.setAttribute('role', 'region');
    block.setAttribute('aria-label', UTF8ToString(caption));
    block.style.width = width + 'px';
    block.style.height = height + 'px';
    block.style.background = WebPage.colour(background);
    block.style.display = 'none';
    var surface = document.createElement('div');
    surface.className = 'tornakel-surface';
    var canvas = document.createElement('canvas');
    canvas.setAttribute('aria-hidden', 'true');
    var access = document.createElement('div');
    access.className = 'tornakel-access';
    var live = document.createElement('div');
    live.className = 'tornakel-live';
    live.setAttribute('aria-live', 'polite');
    surface.append(canvas, access);
    block.append(surface, live);
    var win = {id: id, block: block, surface: surface, canvas: canvas, context: canvas.getContext('2d'),
               access: access, live: live, saying: false, items: [], focused: null, frame: 0};
    WebPage.windows[id] = win;
    WebPage.setExtent(win, width, height);

    block.addEventListener('focusin', function() { WebPage.noteFocus(win); });
    // Firefox moves the focus but sends no focus event while its page lacks the system's focus
    // (once Tab has left the page for the browser's own controls, and the window has not been
    // raised since), so the focus is taken note of at each press and key as well: a box opened
    // by the press gives it back to the control the player pressed, as on a desktop.
    block.addEventListener('mouseup', function() { WebPage.noteFocus(win); }, true);
    block.addEventListener('keydown', function() { WebPage.noteFocus(win); }, true);
    // A press on the painted surface leaves the focus where it is, as a desktop's window does
    // (the block itself can hold the focus, and would otherwise take it).
    surface.addEventListener('mousedown', function(event) {
      if (event.target === canvas || event.target === surface) event.preventDefault();
    });
    block.addEventListener('keydown', function(event) {
      if (WebPage.boxOpen) return;
      // Tab goes to the core, which says where the focus goes; the key reaches no control. While
      // the program waits for the page, it goes once the wait is over.
      if (WebPage.isTab(event)) {
        event.preventDefault();
        WebPage.tab(win, event.shiftKey ? 1 : 0);
      } else if (event.target === block) {
        // The window holds the focus: keys type and press nothing, and do not scroll it.
        event.preventDefault();
      } else if (event.key === 'Enter' && event.target.tagName === 'BUTTON') {
        // A desktop's button is pressed by the space bar, not by Enter, which the browser's would
        // take as a press too.
        event.preventDefault();
      }
    });
    // A display that scales the page anew (the player zooms) has the canvas painted again for it.
    // Turned, a tablet or phone has the window fitted anew.
    window.addEventListener('resize', function() {
      if (WebPage.windows[id] !== win) return;
      if (block.style.display !== 'none') WebPage.fit(win);
      WebPage.paintSoon(win);
    });
    // Tab on the page around the window (after a press beside it) goes to the window, as the
    // window's own would.
    if (!WebPage.pageKeys) {
      WebPage.pageKeys = true;
      document.addEventListener('keydown', function(event) {
        if (!WebPage.isTab(event) || WebPage.boxOpen || event.defaultPrevented) return;
        if (document.activeElement && document.activeElement !== document.body) return;
        for (var key in WebPage.windows) {
          if (WebPage.windows[key].block.style.display === 'none') continue;
          event.preventDefault();
          WebPage.tab(WebPage.windows[key], event.shiftKey ? 1 : 0);
          return;
        }
      });
      // A press on the page beside the window takes the focus from the window's controls, as it
      // does from a textarea; left to the browser it would put the caret into the memo's text,
      // the nearest there is to the press.
      document.addEventListener('mousedown', function(event) {
        if (event.target !== document.body && event.target !== document.documentElement) return;
        event.preventDefault();
        if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
      });
    }
    (Module['windowParent'] || document.body).append(block);
  },

  web_window_delete: function(id) {
    var win = WebPage.windows[id];
    if (!win) return;
    if (win.frame) cancelAnimationFrame(win.frame);
    win.block.remove();
    delete WebPage.windows[id];
  },

  web_window_caption: function(id, caption) {
    var text = UTF8ToString(caption);
    WebPage.windows[id].block.setAttribute('aria-label', text);
    document.title = text;
  },

  web_window_extent: function(id, width, height) {
    WebPage.setExtent(WebPage.windows[id], width, height);
  },

  web_window_invalidate: function(id) {
    WebPage.paintSoon(WebPage.windows[id]);
  },

  web_window_show: function(id, show) {
    var win = WebPage.windows[id];
    win.block.style.display = show ? '' : 'none';
    if (show) {
      WebPage.fit(win);
      // The moment the window shows: the service worker is registered after it (offline.js), and
      // bench/web measures the start to it.
      performance.mark('tornakel-shown');
      document.title = win.block.getAttribute('aria-label');
      // Painted before the page's next frame, so that the window shows with its controls.
      WebPage.paintNow(win);
      // A control given the focus while the window was hidden takes it now, as on a desktop.
      var record = win.focused !== null ? WebPage.controls[win.focused] : null;
      if (record && !WebPage.boxOpen) record.element.focus({preventScroll: true});
    }
  },

  web_window_measure: function(id, what) {
    var win = WebPage.windows[id];
    var block = win.block;
    var measure = WebPage.codes.Measure;
    switch (what) {
    case measure.ClientWidth: return block.clientWidth;
    case measure.ClientHeight: return block.clientHeight;
    case measure.HorzScrollBar: return block.scrollWidth > block.clientWidth ? 1 : 0;
    case measure.VertScrollBar: return block.scrollHeight > block.clientHeight ? 1 : 0;
    case measure.CanvasWidth: return win.width;
    case measure.CanvasHeight: return win.height;
    default: return 0;
    }
  },

  web_window_keep_focus: function(id) {
    var win = WebPage.windows[id];
    win.focused = null;
    if (!WebPage.boxOpen) win.block.focus({preventScroll: true});
  },

  web_window_tab_order: function(id, controls, count) {
    // The controls stand in the page in tab order, as a screen reader walks them.
    var win = WebPage.windows[id];
    var active = document.activeElement;
    for (var i = 0; i < count; ++i) {
      var record = WebPage.controls[HEAP32[(controls >> 2) + i]];
      if (record) win.surface.append(record.element);
    }
    if (active && document.activeElement !== active) active.focus({preventScroll: true});
  },

  web_canvas_fill: function(id, left, top, width, height, colour) {
    var context = WebPage.windows[id].context;
    context.fillStyle = WebPage.colour(colour);
    context.fillRect(left, top, width, height);
  },

  web_canvas_shape: function(id, round, left, top, width, height, penVisible, pen, penWidth, brushVisible, brush) {
    var context = WebPage.windows[id].context;
    // The outline lies on the box's outermost pixels; a wider pen grows inwards.
    var line = penVisible ? penWidth : 0;
    context.save();
    context.lineWidth = line;
    context.strokeStyle = WebPage.colour(pen);
    context.fillStyle = WebPage.colour(brush);
    if (round) {
      context.beginPath();
      context.ellipse(left + width / 2, top + height / 2, Math.max((width - line) / 2, 0),
                      Math.max((height - line) / 2, 0), 0, 0, 2 * Math.PI);
      if (brushVisible) context.fill();
      if (penVisible) context.stroke();
    } else {
      if (brushVisible) context.fillRect(left, top, width, height);
      if (penVisible) context.strokeRect(left + line / 2, top + line / 2, width - line, height - line);
    }
    context.restore();
  },

  web_canvas_text: function(id, left, top, width, height, text, font, colour, ascent) {
    var context = WebPage.windows[id].context;
    context.save();
    context.beginPath();
    context.rect(left, top, width, height);
    context.clip();
    context.font = UTF8ToString(font);
    context.fillStyle = WebPage.colour(colour);
    context.textBaseline = 'alphabetic';
    var line = UTF8ToString(text);
    context.fillText(line, left, top + (ascent >= 0 ? ascent : context.measureText(line).fontBoundingBoxAscent));
    context.restore();
  },

  // What a screen reader finds on the canvas.

  web_access_soon: function(id) {
    // Once the window's first frame is on the screen, on the loop's next turn.
    var win = WebPage.windows[id];
    requestAnimationFrame(function() {
      setTimeout(function() {
        if (WebPage.windows[id] === win) _web_describe(id);
      }, 0);
    });
  },

  web_access_clear: function(id) {
    var win = WebPage.windows[id];
    win.access.replaceChildren();
    win.items = [];
  },

  web_access_item: function(id, role, name, left, top, width, height, visible, rows, columns) {
    var win = WebPage.windows[id];
    var element = document.createElement('div');
    var text = UTF8ToString(name);
    var item = {element: element, box: [left, top], cells: [], rows: []};
    var roles = WebPage.codes.AccessRole;
    if (role === roles.Label) {
      element.textContent = text;
    } else if (role === roles.Graphic) {
      element.setAttribute('role', 'img');
      element.setAttribute('aria-label', text);
    } else {
      element.setAttribute('role', 'grid');
      element.setAttribute('aria-label', text);
      element.setAttribute('aria-rowcount', rows);
      element.setAttribute('aria-colcount', columns);
      for (var row = 0; row < rows; ++row) {
        var line = document.createElement('div');
        line.setAttribute('role', 'row');
        line.setAttribute('aria-rowindex', row + 1);
        element.append(line);
        item.rows.push(line);
      }
    }
    WebPage.place(element, left, top, width, height);
    element.hidden = !visible;
    win.access.append(element);
    win.items.push(item);
  },

  web_access_cell: function(id, row, column, name, left, top, width, height, visible) {
    var win = WebPage.windows[id];
    var table = win.items[win.items.length - 1];
    var cell = document.createElement('div');
    cell.setAttribute('role', 'gridcell');
    cell.setAttribute('aria-colindex', column + 1);
    cell.textContent = UTF8ToString(name);
    WebPage.place(cell, left - table.box[0], top - table.box[1], width, height);
    cell.hidden = !visible;
    table.rows[row].append(cell);
    table.cells.push(cell);
  },

  web_access_rename: function(id, item, cell, name) {
    var win = WebPage.windows[id];
    var found = win.items[item];
    if (!found) return;
    var text = UTF8ToString(name);
    var element = cell >= 0 ? found.cells[cell] : found.element;
    if (element.getAttribute('role') === 'img') element.setAttribute('aria-label', text);
    else element.textContent = text;
    // Each change is a line of its own in the live region, so that several at once (a new game
    // clearing the board) are each said; what was said in an earlier turn of the loop goes first.
    if (!win.saying) {
      win.live.replaceChildren();
      win.saying = true;
      setTimeout(function() { win.saying = false; }, 0);
    }
    var line = document.createElement('div');
    line.textContent = text;
    win.live.append(line);
  },

  // The windowed controls.

  web_control_new: function(windowId, id, kind, name, left, top, width, height, font, colour, enabled, visible,
                            readOnly, wordWrap, horizontalBar, verticalBar) {
    var win = WebPage.windows[windowId];
    var kinds = WebPage.codes.ControlKind;
    var element;
    if (kind === kinds.Edit) {
      element = document.createElement('input');
      element.type = 'text';
      element.autocomplete = 'off';
      element.spellcheck = false;
    } else if (kind === kinds.Button) {
      element = document.createElement('button');
      element.type = 'button';
      element.style.setProperty('--text-colour', WebPage.colour(colour));
      element.addEventListener('click', function() {
        // A desktop's button takes the focus as it is pressed; Safari, and Firefox on macOS, leave
        // the focus where it was (in the entry box), and a box would give it back there.
        if (!WebPage.boxOpen && document.activeElement !== element && !element.disabled) {
          element.focus({preventScroll: true});
          WebPage.noteFocus(win);
        }
        WebPage.press(id);
      });
    } else {
      element = document.createElement('div');
      element.className = 'tornakel-memo';
      element.setAttribute('role', 'textbox');
      element.setAttribute('aria-multiline', 'true');
      if (readOnly) element.setAttribute('aria-readonly', 'true');
      element.classList.toggle('tornakel-nowrap', !wordWrap);
      element.style.overflowX = horizontalBar ? 'scroll' : 'hidden';
      element.style.overflowY = verticalBar ? 'scroll' : 'hidden';
      element.spellcheck = false;
    }
    var controlName = UTF8ToString(name);
    element.classList.add('tornakel-control');
    element.dataset.name = controlName;
    element.dataset.control = id;
    element.style.font = UTF8ToString(font);
    WebPage.place(element, left, top, width, height);
    element.hidden = !visible;
    var record = {window: windowId, element: element, kind: kind, readOnly: !!readOnly};
    WebPage.setEnabled(record, enabled);
    win.surface.append(element);
    WebPage.controls[id] = record;
  },

  web_control_delete: function(id) {
    var record = WebPage.controls[id];
    if (!record) return;
    var win = WebPage.windows[record.window];
    if (win && win.focused === id) win.focused = null;
    record.element.remove();
    delete WebPage.controls[id];
  },

  web_control_bounds: function(id, left, top, width, height) {
    WebPage.place(WebPage.controls[id].element, left, top, width, height);
  },

  web_control_enabled: function(id, enabled) {
    WebPage.setEnabled(WebPage.controls[id], enabled);
  },

  web_control_visible: function(id, visible) {
    WebPage.controls[id].element.hidden = !visible;
  },

  web_control_set_text: function(id, text) {
    var record = WebPage.controls[id];
    var value = UTF8ToString(text);
    var kinds = WebPage.codes.ControlKind;
    if (record.kind === kinds.Button) record.element.textContent = value;
    else if (record.kind === kinds.Memo) WebPage.setMemoText(record.element, value);
    else record.element.value = value;
  },

  web_control_text_length: function(id) {
    return lengthBytesUTF8(WebPage.textOf(WebPage.controls[id]));
  },

  web_control_text: function(id, buffer, size) {
    stringToUTF8(WebPage.textOf(WebPage.controls[id]), buffer, size);
  },

  web_control_later: function(id) {
    setTimeout(function() {
      WebPage.whenFree(function() {
        if (WebPage.controls[id]) _web_text_due(id);
      });
    }, 0);
  },

  web_control_focus: function(id, forTab) {
    var record = WebPage.controls[id];
    var win = WebPage.windows[record.window];
    win.focused = id;
    // Under a box the control takes the focus once the box is closed.
    if (WebPage.boxOpen) return;
    record.element.focus({preventScroll: true});
    if (forTab && record.kind === WebPage.codes.ControlKind.Edit) record.element.select();
    // The window scrolls to show the control, as far as it must: before its next frame, when the
    // page is laid out for it anyway, rather than laid out once more now (at the start, before
    // the rest of the window is in place).
    requestAnimationFrame(function() {
      if (WebPage.controls[id] === record && win.focused === id)
        record.element.scrollIntoView({block: 'nearest', inline: 'nearest'});
    });
  },

  web_control_has_focus: function(id) {
    var win = WebPage.windowOf(id);
    return win && win.focused === id ? 1 : 0;
  },

  web_control_accessible_name: function(id, name) {
    var element = WebPage.controls[id].element;
    var text = UTF8ToString(name);
    if (text) element.setAttribute('aria-label', text);
    else element.removeAttribute('aria-label');
  },
};

// Emscripten links in only what a library function names among its dependencies, and every call
// here reads WebPage.
for (var name of Object.keys(tornakelPage)) {
  if (name.startsWith('web_')) tornakelPage[name + '__deps'] = ['$WebPage'];
}
tornakelPage['web_run__deps'].push('$Asyncify');
tornakelPage['web_show_message__deps'].push('$Asyncify');
tornakelPage['web_files_wait__deps'].push('$Asyncify');
mergeInto(LibraryManager.library, tornakelPage);
