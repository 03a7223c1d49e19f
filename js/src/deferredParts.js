// The dialogs and pages opened from the first screen, each loaded when first opened.
import { deferredComponent } from './utils/deferred.js';

export const SettingsPanel = deferredComponent('SettingsPanel', () => import('./settings/SettingsPanel.svelte'));
export const ProjectEditorModal = deferredComponent(
  'ProjectEditorModal',
  () => import('./projects/ProjectEditorModal.svelte'),
);
export const ProjectConfigurationModal = deferredComponent(
  'ProjectConfigurationModal',
  () => import('./projects/ProjectConfigurationModal.svelte'),
);
export const ViewAdditorModal = deferredComponent(
  'ViewAdditorModal',
  () => import('./projects/ViewAdditorModal.svelte'),
);
export const PathAdditorModal = deferredComponent(
  'PathAdditorModal',
  () => import('./Components/PathAdditorModal.svelte'),
);
export const PathRemoverModal = deferredComponent(
  'PathRemoverModal',
  () => import('./Components/PathRemoverModal.svelte'),
);
