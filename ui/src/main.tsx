import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Root } from './app/root/Root';
import { markStartup } from './app/root/startupTimeline';
import { forwardPageErrors } from './core/log';

markStartup('script');
forwardPageErrors();

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}
