// The page around the game: starts it with the flags the address asks for, keeps its save in the
// browser's storage, tells it at once when the tab hides, shows or is left, and turns the
// phone's Back into the game's Back key.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const headless = params.has('headless');
  // The command line's flags an address may carry (`?headless&seconds=600&autoplay&seed=3`);
  // anything else in it is ignored, so a shared link's extra parameters never stop the game.
  const FLAGS = ['headless', 'seconds', 'autoplay', 'seed', 'size', 'pose', 'lang', 'scene'];
  // A commit after a quiet spell is copied to the browser's storage at once; the commits that
  // follow within this time are copied together at its end (a sale commits every coin).
  const FLUSH_DELAY_MS = 500;
  // After a refused copy (a full storage), the next try even when nothing new was saved.
  const RETRY_MS = 5000;
  // After the start, when the page looks for a new version of the site.
  const UPDATE_CHECK_MS = 3000;
  // How long a start waits for the save's lock before saying another tab plays.
  const LOCK_WAIT_MS = 4000;

  const notice = document.getElementById('notice');
  const loading = document.getElementById('loading');
  let noticeTimer = 0;
  function showNotice(text, ms) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    if (ms) noticeTimer = setTimeout(() => { notice.hidden = true; }, ms);
  }
  notice.addEventListener('pointerdown', () => { notice.hidden = true; });

  const args = [];
  for (const [key, value] of params) {
    if (FLAGS.includes(key)) args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  }
  // A headless run, or a pose (a scene the game plays its way to), plays on a fresh folder in
  // memory: it never touches the player's save.
  const scratch = headless || params.has('pose');
  const saveDir = scratch ? '/run' : '/save';
  args.push('--data', saveDir);

  // Copies the save folder (in the page's memory) to IndexedDB.
  const storage = {
    timer: 0,
    busy: false,
    again: false,
    failing: false,
    disabled: scratch,
    flushes: 0,  // copies that landed (the browser tests read it)
    lastStart: -Infinity,
    soon() {
      if (this.disabled || this.timer) return;
      // A page being closed gets no time for a copy: the first commit after a pause goes now.
      const wait = this.lastStart + FLUSH_DELAY_MS - performance.now();
      if (wait <= 0 && !this.busy) this.now();
      else this.timer = setTimeout(() => this.now(), Math.max(wait, 0));
    },
    now() {
      if (this.disabled) return;
      clearTimeout(this.timer);
      this.timer = 0;
      if (this.busy) {
        this.again = true;
        return;
      }
      this.busy = true;
      this.lastStart = performance.now();
      Module.FS.syncfs(false, (err) => {
        this.busy = false;
        if (err) {
          const reason = describe(err);
          if (!this.failing) console.warn('Orefall: the save could not be written to the browser\'s storage: ' + reason);
          this.failing = true;
          Module.ccall('orefall_storage_failed', null, ['string'], [reason]);
          setTimeout(() => this.soon(), RETRY_MS);
        } else {
          if (this.failing) console.info('Orefall: the browser\'s storage takes the save again; nothing was lost');
          this.failing = false;
          this.flushes++;
          if (this.flushes === 1 && navigator.storage && navigator.storage.persist) {
            navigator.storage.persist().catch(() => {});
          }
        }
        if (this.again) {
          this.again = false;
          this.now();
        }
      });
    },
  };
  function describe(err) {
    const name = (err && (err.name || (err.target && err.target.error && err.target.error.name))) || '';
    if (name === 'QuotaExceededError') return 'the browser\'s storage for this site is full';
    return name || String(err);
  }

  function mountSave(module) {
    const FS = module.FS;
    FS.mkdir(saveDir);
    if (scratch) return;
    FS.mount(module.IDBFS, {}, saveDir);
    module.addRunDependency('orefall-save');
    let reading;
    try {
      reading = !!window.indexedDB;
    } catch (e) {
      reading = false;
    }
    const done = (err) => {
      if (err) {
        storage.disabled = true;
        console.warn('Orefall: no IndexedDB here (' + describe(err) + '); the game runs without keeping its save');
        showNotice('This window cannot keep your progress (a private window?): it lasts until the tab is closed.', 10000);
      }
      module.removeRunDependency('orefall-save');
    };
    if (!reading) {
      done(new Error('IndexedDB is not available'));
      return;
    }
    try {
      FS.syncfs(true, done);
    } catch (e) {
      done(e);
    }
  }

  const PAGE = { hidden: 0, shown: 1, leaving: 2, back: 3 };
  let running = false;
  function pageEvent(event) {
    if (running) Module._orefall_page_event(event);
  }
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  function sendSafeArea() {
    if (!running) return;
    const style = getComputedStyle(document.getElementById('safe-area'));
    const ratio = window.devicePixelRatio || 1;
    Module._orefall_safe_area(Math.round(parseFloat(style.paddingTop) * ratio),
      Math.round(parseFloat(style.paddingBottom) * ratio));
  }

  let lastError = '';
  const Module = window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    preRun: [mountSave],
    print: (line) => console.log(line),
    printErr: (line) => {
      console.error(line);
      lastError = line;
    },
    onRuntimeInitialized: () => {
      running = true;
      sendSafeArea();
      promote();
    },
    // Called by the game (src/platform/BrowserPage.cpp, src/platform/store/BrowserStorage.cpp).
    orefallPage: {
      notice: (text) => showNotice(text, 12000),
      summary: (line) => { document.getElementById('summary').textContent = line; },
      firstFrame: () => {
        loading.hidden = true;
        performance.mark('orefall-first-frame');
        setTimeout(registerWorker, 0);
      },
      exited: (code) => {
        loading.hidden = true;
        running = false;
        showNotice(lastError ? lastError.replace(/^orefall: /, '') : 'The game stopped (' + code + ').');
      },
    },
    orefallStorage: storage,
  };

  function start() {
    if (!headless) {
      // Back closes the top panel as Escape does; the page itself stays.
      history.replaceState({ orefall: 'base' }, '');
      history.pushState({ orefall: 'game' }, '');
      addEventListener('popstate', () => {
        history.pushState({ orefall: 'game' }, '');
        pageEvent(PAGE.back);
      });
      document.addEventListener('visibilitychange', () => {
        const ctx = audioContext();
        if (document.visibilityState === 'hidden') {
          pageEvent(PAGE.hidden);
          if (ctx && ctx.state === 'running') ctx.suspend();
        } else {
          pageEvent(PAGE.shown);
          if (ctx && ctx.state === 'suspended') ctx.resume();
        }
      });
      addEventListener('pagehide', () => pageEvent(PAGE.leaving));
      addEventListener('resize', sendSafeArea);
    }
    const script = document.createElement('script');
    script.src = 'orefall.js';
    script.async = true;
    script.onerror = () => showNotice('The game could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  function refuse() {
    loading.hidden = true;
    showNotice('Orefall is already open in another tab or window of this browser: play it there, or close it and reload this page.');
  }

  // One game per browser on this site's save, as one game per data folder on the desktop.
  function lockThenStart() {
    if (navigator.locks && navigator.locks.request) {
      // A reload, or a tab closed just before this one opened, gives the lock up only as its old
      // page is torn down, which a busy phone takes seconds to finish: wait that long before
      // calling it another tab.
      const gaveUp = new AbortController();
      const timer = setTimeout(() => gaveUp.abort(), LOCK_WAIT_MS);
      navigator.locks.request('orefall-save', { signal: gaveUp.signal }, () => {
        clearTimeout(timer);
        start();
        return new Promise(() => {});  // held while the page lives
      }).catch((e) => {
        if (e && e.name === 'AbortError') {
          refuse();
        } else {
          console.warn('Orefall: the save lock failed (' + e + '); playing without it');
          start();
        }
      });
      return;
    }
    // No Web Locks (an address that is not secure, such as a LAN one over http): ask the other
    // tabs whether one of them plays.
    if (!window.BroadcastChannel) {
      start();
      return;
    }
    const channel = new BroadcastChannel('orefall-save');
    let taken = false;
    channel.onmessage = (e) => {
      if (e.data === 'playing?' && running) channel.postMessage('playing');
      if (e.data === 'playing') taken = true;
    };
    channel.postMessage('playing?');
    setTimeout(() => (taken ? refuse() : start()), 200);
  }

  for (const type of ['contextmenu', 'selectstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  // A new version of the site waits until this page has all it needs (the game runs: it asks
  // for no file after that), then takes over the next visit; a page never gets files of two.
  // Never once this page is being left: the next start may already have the old version's page
  // and would get the new version's files after it.
  let registration = null;
  let leaving = false;
  addEventListener('beforeunload', () => { leaving = true; });
  addEventListener('pageshow', (e) => { if (e.persisted) leaving = false; });
  function promote() {
    if (registration && registration.waiting && running && !leaving) registration.waiting.postMessage('take-over');
  }
  // After the first frame: the worker's install fetches every file again, which must not hold
  // up the first visit.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || headless) return;
    navigator.serviceWorker.register('sw.js').then((r) => {
      registration = r;
      const watch = (worker) => worker && worker.addEventListener('statechange', promote);
      watch(r.installing);
      r.addEventListener('updatefound', () => watch(r.installing));
      promote();
      // Each start looks for a new version (offline, quietly not), once the game has loaded.
      setTimeout(() => r.update().then(promote, () => {}), UPDATE_CHECK_MS);
    }).catch((e) => console.warn('Orefall: no offline copy (' + e + ')'));
  }

  if (scratch) start();
  else lockThenStart();
})();
