import lottie from 'lottie-web';
import loader from '../assets/animations/loader.json';
import {
  listenToStartupProgress,
  readStartupProgress,
  type StartupProgress,
} from '../app/root/startupProgress';

// The splash page is plain: no React, only the looping loader and, once the start-up has
// taken a while, a line saying what it waits for.
document.addEventListener('contextmenu', (event) => event.preventDefault());

const container = document.getElementById('loader');
if (container) {
  const animation = lottie.loadAnimation({
    container,
    renderer: 'svg',
    loop: true,
    autoplay: true,
    animationData: loader,
  });
  // The main page loads meanwhile: drawing only the file's own frames (30 a second), not one per
  // display refresh, halves what the splash takes.
  animation.setSubframe(false);
}

/** Waiting this long (ms) without the main window is worth a word to the operator. */
const QUIET_WAIT = 3000;
const openedAt = Date.now();
const status = document.getElementById('status');
let latest: StartupProgress | null = null;
listenToStartupProgress((progress) => {
  latest = progress;
});

// The host loads this page again with `?retry=N&of=M` while it opens the interface again after
// its page stopped, and with `?failed=1&log=PATH` once it gave up.
const hostWord = new URLSearchParams(location.search);

function hostText(): string | null {
  if (hostWord.get('failed')) {
    const log = hostWord.get('log');
    return (
      'Não foi possível abrir a interface. Feche e abra o PDV novamente.' +
      (log ? `\nRegistro de suporte: ${log}` : '')
    );
  }
  const retry = hostWord.get('retry');
  const of = hostWord.get('of');
  if (retry) {
    return `A interface parou de responder. Tentando abrir novamente (${retry} de ${of ?? retry})...`;
  }
  return null;
}

function showProgress(): void {
  if (!status) return;
  const fromHost = hostText();
  if (fromHost) {
    status.textContent = fromHost;
    return;
  }
  if (Date.now() - openedAt < QUIET_WAIT) return;
  const progress = latest ?? readStartupProgress(openedAt - 1000);
  status.textContent = progress?.text ?? 'Carregando a interface do aplicativo...';
}

showProgress();
setInterval(showProgress, 500);
