// Saving a view from the view editor.
import { currentView, DEFAULT_VIEW, deleteView, loadViews } from '../stores/projects.store.js';

// A view needs a name, which must not be the built-in view's, and at least one attribute.
export function canConfirmView(name, chosen) {
  return name !== '' && name !== DEFAULT_VIEW && chosen.length > 0;
}

// Replaces the view that was edited (none for a new one) by `name` with its attributes, and shows it.
export function confirmView(oldName, name, chosen) {
  if (!canConfirmView(name, chosen)) return false;
  if (oldName) deleteView(oldName);
  loadViews({ [name]: chosen });
  currentView.set(name);
  return true;
}
