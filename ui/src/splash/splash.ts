import lottie from 'lottie-web';
import loader from '../assets/animations/loader.json';

// The splash page is plain: no React, only the looping loader.
document.addEventListener('contextmenu', (event) => event.preventDefault());

const container = document.getElementById('loader');
if (container) {
  lottie.loadAnimation({
    container,
    renderer: 'svg',
    loop: true,
    autoplay: true,
    animationData: loader,
  });
}
