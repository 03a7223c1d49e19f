// Category trees: one root per view; nodes hold sub-categories and project ids, and a node store
// notifies its own subscribers, then its parent's, up to the root.
import { writable } from 'svelte/store';

export const TYPE_NODE = 'node';

export const NodePrototype = {
  type: TYPE_NODE,
  view: '',
  name: '',
  parent: undefined,
  expanded: false,
  isDeleted: false,

  path() {
    if (!this.parent) return '';
    return this.parent.parent ? `${this.parent.path()}/${this.name}` : this.name;
  },
  depth() {
    return this.parent ? this.parent.depth() + 1 : 0;
  },
  addProject(id) {
    this.projects.add(id);
  },
  // Removes the id here and below; gives the paths it was removed from.
  removeProject(id, left = []) {
    if (this.projects.delete(id)) left.push(this.path());
    for (const child of this.children) child.get().removeProject(id, left);
    return left;
  },
  getChildByName(name, create = false) {
    // A plain loop: every project added at load looks up its category here.
    for (const child of this.children) if (child.get().name === name) return child;
    if (!create) return undefined;
    const child = makeTreeNode(makeNodeRecord(this.view, name, this));
    this.children.push(child);
    return child;
  },
  getChildrenNames() {
    return this.children
      .map((child) => child.get())
      .filter((node) => !node.isDeleted)
      .map((node) => node.name);
  },
  // Rows of this node's content: its projects, then each live child's row followed by the child's
  // own content when it is expanded or `all` is asked.
  flat(projectRow, all = false, rows = []) {
    const parentPath = this.path();
    const depth = this.depth() + 1;
    for (const id of this.projects) {
      const row = projectRow(id, parentPath, depth, this.view);
      if (row) rows.push(row);
    }
    for (const child of this.children) {
      const node = child.get();
      if (node.isDeleted) continue;
      rows.push(categoryRow(node));
      if (node.expanded || all) node.flat(projectRow, all, rows);
    }
    return rows;
  },
};

function categoryRow(node) {
  const path = node.path();
  return {
    type: node.type,
    path,
    name: node.name,
    depth: node.depth(),
    isSection: true,
    expanded: node.expanded,
    sort: `${path}/`,
    childNames: node.getChildrenNames(),
  };
}

export function makeNodeRecord(view, name, parent) {
  return Object.assign(Object.create(NodePrototype), {
    view,
    name,
    parent,
    expanded: !parent,
    children: [],
    projects: new Set(),
  });
}

// `onRootDirty` runs when a change reaches the root of the tree.
export function makeTreeNode(record, onRootDirty = record.parent?.node.onRootDirty) {
  const { subscribe, set } = writable(record);
  const node = {
    subscribe,
    onRootDirty,
    get: () => record,
    path: () => record.path(),
    addProject(id) {
      record.addProject(id);
      node.dirty();
    },
    dirty() {
      set(record);
      if (record.parent) record.parent.node.dirty();
      else node.onRootDirty?.();
    },
  };
  record.node = node;
  return node;
}

export function makeRoot(view, onRootDirty) {
  return makeTreeNode(makeNodeRecord(view, '', undefined), onRootDirty);
}
