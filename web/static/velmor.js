// The trainer's page: an 80 x 25 terminal that shows what the trainer
// draws and sends the keys to it, through the server's WebSocket.
'use strict';

(function () {
  // The colours of a PC text screen, in the terminal's ANSI order.
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  // A broken connection is tried again for as long as the server keeps
  // the trainer waiting.
  const retryFor = 60000;
  const messages = {
    ende: 'Das Programm ist beendet. Mit „Neu starten“ beginnt es von vorn.',
    anderswo: 'Der Trainer ist jetzt in einem anderen Fenster geöffnet.',
    'keine Taste': 'Die Verbindung wurde wegen einer ungültigen Eingabe getrennt.',
    abgemeldet: 'Diese Anmeldung ist beendet: abgemeldet, anderswo neu angemeldet oder zu lange ohne Tastendruck.',
  };

  const status = document.getElementById('zustand');
  const screen = document.getElementById('terminal');
  const header = document.querySelector('header');
  let socket = null;
  let running = false;
  let leaving = false;
  let brokenSince = 0;

  // The largest font at which the whole screen fits the window, so that a
  // laptop's 1366 x 768 shows it without scrolling.
  function fontSize() {
    const width = (window.innerWidth - 32) / (80 * 0.61);
    const height = (window.innerHeight - header.offsetHeight - 48) / (25 * 1.2);
    return Math.max(10, Math.min(24, Math.floor(Math.min(width, height))));
  }

  function say(text) {
    status.textContent = text;
  }

  // A new trainer, or a new login once the session has ended.
  function restartButton(ended) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = ended ? 'Neu anmelden' : 'Neu starten';
    button.addEventListener('click', () => window.location.assign(ended ? '/' : '/trainer'));
    status.appendChild(document.createTextNode(' '));
    status.appendChild(button);
  }

  function connect(term) {
    const scheme = window.location.protocol === 'https:' ? 'wss:' : 'ws:';
    socket = new WebSocket(scheme + '//' + window.location.host + '/ws');
    socket.binaryType = 'arraybuffer';
    socket.addEventListener('open', () => {
      running = true;
      brokenSince = 0;
      say('');
      term.focus();
    });
    socket.addEventListener('message', (event) => term.write(new Uint8Array(event.data)));
    socket.addEventListener('close', (event) => {
      socket = null;
      if (leaving) return;
      if (messages[event.reason]) {
        running = false;
        say(messages[event.reason]);
        restartButton(event.reason === 'abgemeldet');
        return;
      }
      // The server could not start a trainer and says why.
      if (event.code === 1013) {
        running = false;
        say(event.reason);
        restartButton(false);
        return;
      }
      const now = Date.now();
      if (!brokenSince) brokenSince = now;
      if (now - brokenSince > retryFor) {
        running = false;
        say('Die Verbindung zum Server ist verloren.');
        restartButton(false);
        return;
      }
      say('Die Verbindung ist unterbrochen, neuer Versuch …');
      window.setTimeout(() => connect(term), 2000);
    });
  }

  function start() {
    const term = new Terminal({
      cols: 80,
      rows: 25,
      fontFamily: '"Velmor Mono", monospace',
      fontSize: fontSize(),
      lineHeight: 1,
      letterSpacing: 0,
      scrollback: 0,
      cursorBlink: true,
      drawBoldTextInBrightColors: true,
      screenReaderMode: true,
      theme: theme,
    });
    term.open(screen);
    // A paste is no typing; single keys and composed characters pass.
    term.onData((data) => {
      if (socket && socket.readyState === WebSocket.OPEN && data.length <= 16) socket.send(data);
    });
    // The terminal object, for reading the screen in the developer tools.
    window.velmorTerminal = term;
    connect(term);
  }

  // F1 (help), F3 (search), F5 (reload), F7 (caret browsing), F10 (menu)
  // and the other function keys belong to the trainer while it has focus.
  window.addEventListener('keydown', (event) => {
    if (/^F([1-9]|1[0-2])$/.test(event.key) && screen.contains(document.activeElement)) event.preventDefault();
  }, true);
  // What a page cannot keep (closing the tab, Ctrl+W) asks first.
  window.addEventListener('beforeunload', (event) => {
    if (running && !leaving) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  document.getElementById('abmelden').addEventListener('submit', () => {
    leaving = true;
  });

  document.fonts.load(fontSize() + 'px "Velmor Mono"').then(start, start);
})();
