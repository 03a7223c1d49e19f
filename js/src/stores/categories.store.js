// The category paths of the built-in view, parents included (A, A/B, ...).
import { writable } from 'svelte/store';
import { unique } from '../utils/list.js';
import { DEFAULT_VIEW, deleteProject, getNodeByPath, moveProject, setTreeDirty } from './projects.store.js';

export const categories = writable([]);

export function isInCategory(path, category) {
  return path === category || path.startsWith(`${category}/`);
}

const segments = (path) => String(path).split('/').filter(Boolean);

// Every path with all its parents (A/B/C gives A, A/B, A/B/C), in order of first appearance. Each
// path is cut once: the projects' 20,000 paths name a few hundred categories.
export function getFullCategoryList(list) {
  const paths = unique(list).flatMap((path) => segments(path).map((_, i, names) => names.slice(0, i + 1).join('/')));
  return unique(paths);
}

// Adds `leaf` and every text before a "/" in it: the paths it is in.
function addCovered(covered, leaf) {
  covered.add(leaf);
  for (let at = leaf.indexOf('/'); at >= 0; at = leaf.indexOf('/', at + 1)) covered.add(leaf.slice(0, at));
}

// The leaves only. Sorts `list` itself by decreasing length, as the saved form wants it. A path is
// looked up among those the longer leaves are in, not compared with each: the dirty check makes this
// list at every change, of thousands of categories.
export function getShortCategoryList(list) {
  list.sort((a, b) => b.length - a.length);
  const leaves = [];
  const covered = new Set();
  for (const path of list) {
    if (covered.has(path)) continue;
    leaves.push(path);
    addCovered(covered, path);
  }
  return leaves;
}

export function initCategories(projectPaths, saved = []) {
  const full = getFullCategoryList([...saved, ...projectPaths]);
  categories.set(full);
  for (const leaf of getShortCategoryList([...full])) getNodeByPath(leaf, true);
  setTreeDirty(DEFAULT_VIEW);
}

// A node marked deleted still counts until the page is reloaded.
export function categoryExists(path) {
  return getNodeByPath(path) !== undefined;
}

function removeNode(node, keepProjects) {
  const record = node.get();
  record.expanded = false;
  record.isDeleted = true;
  for (const id of [...record.projects]) {
    if (keepProjects) moveProject(id, '/');
    else deleteProject(id);
  }
  record.children.forEach((child) => removeNode(child, keepProjects));
  node.dirty();
}

export function removeCategory(path, keepProjects) {
  const node = getNodeByPath(path);
  if (node) removeNode(node, keepProjects);
  categories.update((list) => list.filter((category) => !isInCategory(category, path)));
}
