// The page's media devices, one per media player of the program. The MP3 plays through an audio
// element; a MIDI file is played by the FluidSynth synthesiser (js-synthesizer) with the General
// MIDI soundfont. The program hands each device the file's bytes as its working folder holds them.
//
// The synthesiser is an Emscripten module of its own, loaded into the page's global scope beside
// the program's (which keeps to its own export name). Loading it and its soundfont takes a few
// hundred milliseconds, so warmUp() starts that once the window shows, and the first tune only
// waits for it when a player wins within the first moments.
var TornakelMedia = (function () {
  'use strict';

  const SYNTH_SCRIPTS = ['libfluidsynth-2.4.6.js', 'js-synthesizer.min.js'];
  const SOUND_FONT = 'TimGM6mb.sf2';
  // Frames per synthesiser buffer: 512 at 44.1 kHz is 12 ms, and the page keeps two of them
  // ahead of the speakers: small enough for the tune to start at once, large enough for the
  // page's thread to keep up on a busy machine.
  const RENDER_FRAMES = 512;
  // About -60 dB: quieter frames count as silence.
  const LOUD = 0.001;
  const NO_TEXT = 'Unknown error code';
  // How long an Open waits for a sound to be ready, as a desktop's device waits for its own: a
  // sound in memory is ready in a fraction of a second, so one that is not by then fails without a
  // reason. WebKit on a busy machine takes up to 5 s for the music's 1 MB (two cores shared by
  // four pages), so the limit is well beyond that.
  const READY_LIMIT_MS = 15000;
  // How long a tune's Open waits for the synthesiser to load (its soundfont and its scripts come
  // from the server, which is given up on after ten seconds of silence); it goes on loading
  // meanwhile, for the next tune.
  const SYNTHESISER_LIMIT_MS = 15000;
  // How long the synthesiser's scripts may take to come.
  const SCRIPT_LIMIT_MS = 30000;

  // `promise`, or `failure` once `ms` milliseconds have passed without its result.
  function atMost(promise, ms, failure) {
    let timer = 0;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(failure), ms);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  // The length in seconds of a Standard MIDI File: up to its last event (the end of its longest
  // track), through the tempo changes on the way. Null when the bytes are no such file. The
  // synthesiser itself says only when its player has gone idle, which for a short tune comes
  // seconds after the music.
  function midiSeconds(bytes) {
    const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    const u32 = (at) => ((data[at] << 24) >>> 0) + (data[at + 1] << 16) + (data[at + 2] << 8) + data[at + 3];
    const text = (at) => String.fromCharCode(data[at], data[at + 1], data[at + 2], data[at + 3]);
    if (data.length < 14 || text(0) !== 'MThd' || u32(4) < 6)
      return null;
    const tracks = (data[10] << 8) | data[11];
    const division = (data[12] << 8) | data[13];
    const tempos = [];  // [tick, microseconds per quarter note]
    let lastTick = 0;
    let at = 8 + u32(4);
    for (let track = 0; track < tracks; ++track) {
      if (at + 8 > data.length || text(at) !== 'MTrk')
        return null;
      const end = at + 8 + u32(at + 4);
      if (end > data.length)
        return null;
      at += 8;
      let tick = 0, status = 0;
      const vlq = () => {
        let value = 0;
        for (let i = 0; i < 4; ++i) {
          if (at >= end)
            throw new RangeError('truncated');
          const byte = data[at++];
          value = value * 128 + (byte & 0x7f);
          if (byte < 0x80)
            return value;
        }
        throw new RangeError('overlong');
      };
      try {
        while (at < end) {
          tick += vlq();
          let byte = data[at];
          if (byte === 0xff) {
            const type = data[at + 1];
            at += 2;
            const length = vlq();
            if (type === 0x51 && length === 3 && at + 3 <= end)
              tempos.push([tick, (data[at] << 16) | (data[at + 1] << 8) | data[at + 2]]);
            at += length;
            lastTick = Math.max(lastTick, tick);
            if (type === 0x2f)
              break;
            continue;
          }
          if (byte === 0xf0 || byte === 0xf7) {
            ++at;
            const length = vlq();
            at += length;
          } else {
            if (byte & 0x80)
              status = data[at++];
            else if (!status)
              return null;
            at += (status & 0xe0) === 0xc0 ? 1 : 2;
          }
          lastTick = Math.max(lastTick, tick);
        }
      } catch (e) {
        return null;
      }
      if (at > end)
        return null;
      at = end;
    }
    if (division & 0x8000) {
      // Frames a second and ticks a frame: time does not follow the tempo.
      const framesPerSecond = 256 - (division >> 8);
      return lastTick / (framesPerSecond * (division & 0xff));
    }
    if (division === 0)
      return null;
    tempos.sort((a, b) => a[0] - b[0]);
    let seconds = 0, from = 0, tempo = 500000;
    for (const [tick, value] of tempos) {
      if (tick >= lastTick)
        break;
      seconds += (tick - from) * tempo / division / 1e6;
      from = tick;
      tempo = value;
    }
    return seconds + (lastTick - from) * tempo / division / 1e6;
  }

  if (typeof window === 'undefined')
    return {midiSeconds};

  let context = null;
  let output = null;  // where every sound of the page goes: a meter, then the speakers
  let meter = null;
  let synthesiser = null;  // the promise of {JSSynth, module, font}
  let lastSynthError = null;
  const idleSynths = [];  // one synthesiser, soundfont loaded, kept for the next tune
  const devices = new Map();
  let ended = () => {};

  // The page's one sound context, made at the first need; null where the browser has none to give
  // (the music then plays straight from its element, and the tune fails to open with the reason).
  let contextFailure = null;
  function audioContext() {
    if (!context && !contextFailure) {
      try {
        context = new AudioContext();
      } catch (error) {
        contextFailure = error;
        return null;
      }
      meter = context.createAnalyser();
      meter.fftSize = 256;
      output = context.createGain();
      output.connect(meter);
      meter.connect(context.destination);
      // Made before any gesture, the context starts suspended: the player's first press or
      // key lets it run, a little before the tune is asked for.
      for (const type of ['pointerdown', 'keydown'])
        window.addEventListener(type, () => {
          if (context.state === 'suspended')
            context.resume().catch(() => {});
        }, {capture: true});
    }
    if (context && context.state === 'suspended')
      context.resume().catch(() => {});
    return context;
  }

  // A script of the synthesiser's, each once: run again, one would make a second module of it. A
  // script that fails is tried anew at the next need; one that is late is still waited for then.
  const scriptLoads = new Map();
  function loadScript(src) {
    let load = scriptLoads.get(src);
    if (!load) {
      load = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = src;
        script.async = false;
        script.onload = resolve;
        script.onerror = () => {
          script.remove();
          scriptLoads.delete(src);
          reject(new Error('The synthesiser could not be loaded (' + src + ')'));
        };
        document.head.appendChild(script);
      });
      scriptLoads.set(src, load);
    }
    return atMost(load, SCRIPT_LIMIT_MS, new Error('The synthesiser could not be loaded (' + src + ')'));
  }

  let synthScripts = null;
  function loadSynthScripts() {
    if (!synthScripts) {
      synthScripts = (async () => {
        for (const src of SYNTH_SCRIPTS)
          await loadScript(src);
        const JSSynth = window.JSSynth;
        await JSSynth.waitForReady();
        // The synthesiser's own words for what it refuses, kept for the error box.
        const module = window.Module;
        const hook = module.addFunction((level, message) => {
          lastSynthError = module.UTF8ToString(message);
        }, 'viii');
        for (const level of [0, 1])
          module._fluid_set_log_function(level, hook, 0);
        return {JSSynth, module};
      })();
      synthScripts.catch(() => { synthScripts = null; });
    }
    return synthScripts;
  }

  // The synthesiser with its soundfont, one of it ready; tried again at the next need after a
  // failure (a soundfont the server did not give, say).
  function loadSynthesiser() {
    if (!synthesiser) {
      synthesiser = (async () => {
        const font = window.tornakelFetch(SOUND_FONT).then((bytes) => {
          if (!bytes)
            throw new Error('The soundfont ' + SOUND_FONT + ' could not be loaded');
          return bytes;
        });
        font.catch(() => {});
        const {JSSynth, module} = await loadSynthScripts();
        const loaded = {JSSynth, module, font: await font};
        idleSynths.push(await newSynth(loaded));
        return loaded;
      })();
      synthesiser.catch(() => { synthesiser = null; });
    }
    return synthesiser;
  }

  async function newSynth(loaded) {
    const ctx = audioContext();
    if (!ctx)
      throw contextFailure;
    const synth = new loaded.JSSynth.Synthesizer();
    synth.init(ctx.sampleRate);
    await synth.loadSFont(loaded.font);
    const entry = {synth, node: null, device: null};
    entry.node = ctx.createScriptProcessor(RENDER_FRAMES, 0, 2);
    entry.node.onaudioprocess = (event) => {
      synth.render(event.outputBuffer);
      if (entry.device)
        entry.device.rendered(event);
    };
    return entry;
  }

  // A time of the sound's clock on the page's (performance.now()).
  function pageTime(soundTime) {
    if (!context)
      return performance.now();
    return performance.now() + (soundTime - context.currentTime) * 1000;
  }

  function messageOf(error) {
    return (error && error.message) || String(error || '') || NO_TEXT;
  }

  // The address of `bytes` as a data: URL. The element plays the very bytes the program opened, as
  // it would from a blob: address; but WebKit opens a blob: one of a sound only now and then (it
  // fails with no error, or never says the sound can play through), and a data: one every time.
  function dataAddress(type, bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return 'data:' + type + ';base64,' + btoa(text);
  }

  // What an audio element's error says: the browser's reason, or where it gives none (WebKit), the
  // text a desktop's sound system gives for that kind of failure.
  const MEDIA_ERROR_TEXTS = {2: 'Could not read from resource', 3: 'Could not decode stream',
                             4: 'Could not determine type of stream'};
  function elementFailure(error) {
    return (error && (error.message || MEDIA_ERROR_TEXTS[error.code])) || NO_TEXT;
  }

  class AudioElementSound {
    constructor(device, fileName, bytes) {
      this.device = device;
      this.url = dataAddress(/\.mp3$/i.test(fileName) ? 'audio/mpeg' : 'application/octet-stream', bytes);
      this.element = document.createElement('audio');
      this.element.preload = 'auto';
      this.element.hidden = true;
      this.element.dataset.file = fileName;
    }
    // Ready once the element can start playing: the whole file is in memory, so nothing is left
    // to wait for (WebKit does not always say it can play through one, only that it can play).
    open() {
      const element = this.element;
      let timer = 0;
      return new Promise((resolve) => {
        element.oncanplay = () => resolve(null);
        element.onerror = () => resolve(elementFailure(element.error));
        timer = setTimeout(() => resolve(NO_TEXT), READY_LIMIT_MS);
        element.src = this.url;
        document.body.appendChild(element);
      }).then((failure) => {
        clearTimeout(timer);
        element.oncanplay = element.onerror = null;
        return failure;
      });
    }
    play() {
      const element = this.element;
      if (!this.source && audioContext()) {
        this.source = context.createMediaElementSource(element);
        this.source.connect(output);
      }
      element.onended = () => this.device.end(this);
      element.onplaying = () => this.device.began(context ? context.currentTime : 0);
      element.play().catch((error) => { this.device.refused = messageOf(error); });
    }
    close() {
      const element = this.element;
      element.onended = element.onplaying = null;
      element.pause();
      element.removeAttribute('src');
      element.load();
      element.remove();
      if (this.source)
        this.source.disconnect();
    }
  }

  class SynthesisedSound {
    constructor(device, fileName, bytes) {
      this.device = device;
      this.bytes = bytes.buffer;
      this.entry = null;
      this.seconds = 0;
    }
    async open() {
      let loaded;
      try {
        loaded = await atMost(loadSynthesiser(), SYNTHESISER_LIMIT_MS, new Error(NO_TEXT));
      } catch (error) {
        return messageOf(error);
      }
      this.entry = idleSynths.pop() || await newSynth(loaded);
      // Let the synthesiser read the file the way it will play it: it loads a file at its
      // first rendered block, and then plays or gives up with its own complaint.
      const synth = this.entry.synth;
      lastSynthError = null;
      await synth.resetPlayer();
      try {
        await synth.addSMFDataToPlayer(this.bytes);
        await synth.playPlayer();
        synth.render([new Float32Array(64), new Float32Array(64)]);
      } catch (error) {
        lastSynthError = lastSynthError || messageOf(error);
      }
      const playing = synth.isPlayerPlaying();
      synth.closePlayer();
      synth.render([new Float32Array(64), new Float32Array(64)]);
      const seconds = midiSeconds(this.bytes);
      if (!playing || seconds === null)
        return lastSynthError || NO_TEXT;
      this.seconds = seconds;
      // Rendering silence from now on, the synthesiser starts the tune with its next block.
      this.entry.device = this;
      this.entry.node.connect(output);
      return null;
    }
    async play() {
      const ctx = audioContext();
      const entry = this.entry;
      const synth = entry.synth;
      await synth.resetPlayer();
      await synth.addSMFDataToPlayer(this.bytes);
      await synth.playPlayer();
      this.startsAt = null;
      if (entry.device !== this) {
        entry.device = this;
        entry.node.connect(output);
      }
      this.playing = true;
    }
    // Called for each block the synthesiser renders while this sound holds it: the tune began
    // with the first block, which is heard at its playback time.
    rendered(event) {
      const ctx = context;
      if (!this.playing)
        return;
      if (this.startsAt === null) {
        this.startsAt = event.playbackTime;
        this.device.began(event.playbackTime);
      }
      const samples = event.outputBuffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) {
        if (Math.abs(samples[i]) > LOUD) {
          this.device.heard(event.playbackTime + i / ctx.sampleRate);
          break;
        }
      }
      if (ctx.currentTime >= this.startsAt + this.seconds) {
        const device = this.device;
        this.release();
        setTimeout(() => device.end(this), 0);
      }
    }
    release() {
      const entry = this.entry;
      if (!entry || entry.device !== this)
        return;
      entry.device = null;
      this.playing = false;
      entry.node.disconnect();
      entry.synth.closePlayer();
      entry.synth.render([new Float32Array(64), new Float32Array(64)]);
    }
    close() {
      this.release();
      if (this.entry) {
        if (idleSynths.length === 0)
          idleSynths.push(this.entry);
        else
          this.entry.synth.close();
      }
      this.entry = null;
    }
  }

  class Device {
    constructor(id) {
      this.id = id;
      this.sound = null;
      this.failure = null;
      this.state = 'closed';  // closed, open, playing, ended
      this.refused = null;
      this.ends = 0;
      // On the page's clock: when the playing sound began to be heard, when its first loud
      // frame was, and when its end was reported.
      this.startedAt = this.firstHeard = this.endedAt = null;
      // The same beginning and end on the sound's own clock (the context's), which a busy page
      // cannot hold back.
      this.soundStartedAt = this.soundEndedAt = null;
    }
    // `bytes` is the file's whole content, a Uint8Array of its own.
    async open(fileName, bytes) {
      this.close();
      const kind = /\.midi?$/i.test(fileName) ? SynthesisedSound : AudioElementSound;
      const sound = new kind(this, fileName, bytes);
      this.sound = sound;
      let failure;
      try {
        failure = await sound.open();
      } catch (error) {
        failure = messageOf(error);
      }
      if (this.sound !== sound)
        return null;
      if (failure) {
        sound.close();
        this.sound = null;
        return failure;
      }
      this.state = 'open';
      return null;
    }
    play() {
      if (!this.sound)
        return;
      this.state = 'playing';
      this.refused = null;
      this.startedAt = this.firstHeard = this.endedAt = null;
      this.soundStartedAt = this.soundEndedAt = null;
      // A sound the browser will not start leaves the player open and silent, as a refused play
      // does on a desktop; the refusal is kept for whoever looks.
      const refused = (error) => { this.refused = messageOf(error); };
      try {
        Promise.resolve(this.sound.play()).catch(refused);
      } catch (error) {
        refused(error);
      }
    }
    began(playbackTime) {
      if (this.startedAt === null) {
        this.startedAt = pageTime(playbackTime);
        this.soundStartedAt = playbackTime;
      }
    }
    heard(playbackTime) {
      if (this.firstHeard === null)
        this.firstHeard = pageTime(playbackTime);
    }
    end(sound) {
      if (sound !== this.sound || this.state !== 'playing')
        return;
      this.state = 'ended';
      this.endedAt = performance.now();
      this.soundEndedAt = context ? context.currentTime : null;
      ++this.ends;
      ended(this.id);
    }
    close() {
      if (this.sound)
        this.sound.close();
      this.sound = null;
      this.state = 'closed';
    }
  }

  function device(id) {
    let found = devices.get(id);
    if (!found) {
      found = new Device(id);
      devices.set(id, found);
    }
    return found;
  }

  return {
    midiSeconds,
    // Where the end of a played sound is reported: called with the device's number.
    onEnded(callback) { ended = callback; },
    warmUp() {
      // A failure here shows at the tune's Open, with its reason.
      loadSynthesiser().catch(() => {});
    },
    open: (id, fileName, bytes) => device(id).open(fileName, bytes),
    play: (id) => device(id).play(),
    close: (id) => device(id).close(),
    forget(id) {
      device(id).close();
      devices.delete(id);
    },
    // What a test or a benchmark reads of the page's sound.
    device: (id) => devices.get(id),
    devices: () => [...devices.values()],
    context: () => context,
    synthesiserReady: () => idleSynths.length > 0,
    // The loudest sample the page's output is sending now, 0 for silence.
    level() {
      if (!meter)
        return 0;
      const samples = new Float32Array(meter.fftSize);
      meter.getFloatTimeDomainData(samples);
      return samples.reduce((loudest, sample) => Math.max(loudest, Math.abs(sample)), 0);
    },
  };
})();

// Tests and benchmarks read the page's sound through it.
if (typeof window !== 'undefined')
  window.TornakelMedia = TornakelMedia;
