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

  // The data folder as this tab has it, stored in IndexedDB in one transaction: every file that
  // differs from the stored one is written and every stored file this tab lacks is removed, so
  // when two tabs store, the last one's folder is what is kept, never a mix of the two. A tab
  // whose folder has not changed since it was read or stored writes nothing.
  let storedSet = null;  // path → mtime as last read from or written to the store
  function sameSet(a, b) {
    if (!a || !b) return false;
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length && keys.every((k) => k in b && a[k] === b[k]);
  }
  function localSet(mount) {
    return new Promise((resolve, reject) => IDBFS.getLocalSet(mount, (error, set) => {
      if (error) return reject(error);
      const times = {};
      for (const path in set.entries) times[path] = set.entries[path].timestamp.getTime();
      resolve(times);
    }));
  }
  async function storeFolder() {
    const mount = FS.lookupPath('/data').node.mount;
    const local = await localSet(mount);
    if (sameSet(local, storedSet)) return;
    const db = await new Promise((resolve, reject) =>
      IDBFS.getDB(mount.mountpoint, (error, d) => (error ? reject(error) : resolve(d))));
    await new Promise((resolve, reject) => {
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new Error('the store was not written'));
      const remote = {};
      store.index('timestamp').openKeyCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (cursor) {
          remote[cursor.primaryKey] = cursor.key.getTime();
          cursor.continue();
          return;
        }
        for (const path in local) {
          if (remote[path] === local[path]) continue;
          IDBFS.loadLocalEntry(path, (error, entry) => {
            if (error) transaction.abort();
            else store.put(entry, path);
          });
        }
        for (const path in remote) if (!(path in local)) store.delete(path);
      };
    });
    storedSet = local;
  }

  // One store at a time; a change during one asks for another. `done` is called once the
  // folder as it is now has been stored.
  let copying = false;
  let waiting = [];
  let copied = [];
  function persist(done) {
    if (done) waiting.push(done);
    if (typeof FS === 'undefined' || typeof IDBFS === 'undefined' || copying) return;
    copying = true;
    copied = waiting;
    waiting = [];
    storeFolder().catch((error) => {
      console.error('ferrolune: the data folder could not be stored:', error);
    }).then(() => {
      copying = false;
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
        localSet(FS.lookupPath('/data').node.mount).then((set) => { storedSet = set; }, () => {})
          .then(() => removeRunDependency('data-folder'));
      });
    }],
    onRuntimeInitialized() {
      message.hidden = true;
      canvas.focus();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    ferroluneDataChanged: () => persist(),
    // F12: the PNG the game wrote into the data folder, handed to the browser as a download.
    ferroluneScreenshot(path) {
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (error) {
        console.error('ferrolune: the screenshot could not be read:', path);
        return;
      }
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = path.slice(path.lastIndexOf('/') + 1);
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 10000);
      persist();
    },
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
