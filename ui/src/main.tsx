import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Root } from './app/root/Root';
import { markStartup } from './app/root/startupTimeline';

markStartup('script');

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}
