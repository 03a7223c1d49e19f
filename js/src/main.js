// The pages' entry: the load sequence, then the root component.
import App from './App.svelte';
import { loadPage } from './load.js';

await loadPage();

new App({ target: document.body });
