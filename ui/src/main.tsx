import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { Root } from './app/root/Root';
import { markStartup } from './app/root/startupTimeline';
import { forwardPageErrors } from './core/log';

markStartup('script');
forwardPageErrors();

const container = document.getElementById('root');
if (container) {
  const root = createRoot(container);
  // The first drawing happens now, not in a task after the browser has laid out and painted the
  // empty page once: the start-up draws one frame fewer.
  flushSync(() =>
    root.render(
      <StrictMode>
        <Root />
      </StrictMode>,
    ),
  );
}
