// Entry point of the front-desk interface.
import { render } from 'preact';
import { App } from './app.jsx';
import { reportUnexpectedErrors } from './lib/error_reports.js';

reportUnexpectedErrors();

const root = document.getElementById('app');
root.textContent = ''; // the "Loading…" note of the page, shown until the script runs
render(<App />, root);
