// The page around the game: the command line from the address, the data folder kept in
// IndexedDB, the canvas sized to the page, audio started by the first gesture, and what the
// page shows and exposes when a run ends (window.ferroluneExit, window.ferroluneReport).
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const fullscreen = document.getElementById('fullscreen');

  // "?--level=1&--autopilot" gives ["--level", "1", "--autopilot"].
  function argumentsFromAddress(search) {
    const args = [];
    const query = search.startsWith('?') ? search.slice(1) : search;
    for (const part of query.split('&')) {
      if (!part) continue;
      const eq = part.indexOf('=');
      const decode = (text) => decodeURIComponent(text.replace(/\+/g, ' '));
      args.push(decode(eq < 0 ? part : part.slice(0, eq)));
      if (eq >= 0) args.push(decode(part.slice(eq + 1)));
    }
    return args;
  }

  function withDefaults(args) {
    const out = args.slice();
    const given = (name) => args.includes(name);
    if (!given('--assets')) out.unshift('--assets', '/assets');
    if (!given('--data-dir')) out.unshift('--data-dir', '/data');
    if (!given('--screen')) {
      const ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(window.innerWidth * ratio));
      const h = Math.max(1, Math.round(window.innerHeight * ratio));
      out.unshift('--screen', w + 'x' + h);
    }
    return out;
  }

  // One copy of the data folder to IndexedDB at a time; a change during a copy asks for another.
  // `done` is called once the folder as it is now has been stored.
  let copying = false;
  let waiting = [];
  let copied = [];
  function persist(done) {
    if (done) waiting.push(done);
    if (typeof FS === 'undefined' || !FS.syncfs || copying) return;
    copying = true;
    copied = waiting;
    waiting = [];
    FS.syncfs(false, (error) => {
      copying = false;
      if (error) console.error('ferrolune: the data folder could not be stored:', error);
      for (const call of copied) call();
      if (waiting.length) persist();
    });
  }
  window.ferroluneStore = () => new Promise((done) => persist(done));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', () => persist());

  // Browsers start audio suspended until the player does something.
  function resumeAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const id in AL.contexts) {
      const context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
  }
  for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, resumeAudio, true);

  if (document.fullscreenEnabled) {
    fullscreen.hidden = false;
    fullscreen.addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
      canvas.focus();
    });
  }


  window.Module = {
    canvas,
    arguments: withDefaults(argumentsFromAddress(window.location.search)),
    preRun: [() => {
      ENV.FERROLUNE_PRIVACY_URL = new URL('Privacy.html', window.location.href).href;
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('data-folder');
      FS.syncfs(true, (error) => {
        if (error) console.error('ferrolune: the stored data folder could not be read:', error);
        removeRunDependency('data-folder');
      });
    }],
    onRuntimeInitialized() {
      message.hidden = true;
      canvas.focus();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    ferroluneDataChanged: () => persist(),
    ferroluneEnded(status, report) {
      message.textContent = status === 0 ? 'You can close this tab' : 'Ferrolune stopped (status ' + status + ')';
      message.hidden = false;
      canvas.style.visibility = 'hidden';
      // The status is shown once what the run wrote is stored.
      persist(() => {
        try {
          window.ferroluneReport = report ? JSON.parse(report) : null;
        } catch (error) {
          window.ferroluneReport = null;
        }
        window.ferroluneExit = status;
      });
    },
  };

  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(() => {});
})();
