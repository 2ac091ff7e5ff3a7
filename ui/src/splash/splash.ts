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
  // The splash shares its web process with the main page, which loads meanwhile: drawing only
  // the file's own frames (30 a second), not one per display refresh, halves what it takes.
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

function showProgress(): void {
  if (!status || Date.now() - openedAt < QUIET_WAIT) return;
  const progress = latest ?? readStartupProgress(openedAt - 1000);
  status.textContent = progress?.text ?? 'Carregando a interface do aplicativo...';
}

setInterval(showProgress, 500);
