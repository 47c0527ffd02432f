import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { keepFocusInSight } from './focusInSight';
import './styles.css';

// A control reached by Tab is never left partly out of sight.
keepFocusInSight();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
