// The French and English dictionaries as data: the same keys, no empty text, the same
// placeholders, the texts that other programs or files depend on word for word, and every key the
// pages ask for.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { translations } from '../src/utils/translation/translations.js';

const { fr, en } = translations;
const placeholders = (text) => [...text.matchAll(/\{\{([^{}]*)\}\}/g)].map(([, name]) => name).sort();

test('both languages hold the same keys, French first, and every text is a non-empty text', () => {
  expect(Object.keys(translations)).toEqual(['fr', 'en']);
  expect(Object.keys(fr).sort()).toEqual(Object.keys(en).sort());
  const texts = [...Object.values(fr), ...Object.values(en)];
  expect(texts.filter((text) => typeof text !== 'string' || text.trim() === '')).toEqual([]);
});

test('each key has the same placeholders in both languages', () => {
  const differing = Object.keys(en).filter((key) => placeholders(en[key]).join() !== placeholders(fr[key]).join());
  expect(differing).toEqual([]);
});

// Written into configuration files, shown by the shell's own dialog with their line breaks, or
// naming the program's own things: word for word.
test.each([
  ['config.executable.win_error_name.default', 'Korvel startup unauthorized', 'Lancement Korvel non autorisé'],
  [
    'config.executable.win_error_message.default',
    'Please use GARDIX to acces this project.',
    'Veuillez utiliser GARDIX afin d’accéder au projet.',
  ],
  [
    'confirm.attribute',
    'Warning, these actions will affect every projects, here is the list of actions done : \n\n {{listActions}} \n Are you sure to procceed ?',
    'Attention, vos actions vont affecter tous les projets, voici la liste de vos actions : \n\n {{listActions}} \n Êtes-vous sûr de vouloir procéder ?',
  ],
  [
    'executable.remove.confirm',
    'Are you sure to remove this executable ? {{app}} {{version}} \n(INFO : the executable will not be removed from diskpath)\n',
    "Êtes-vous sûr de vouloir retirer cet exécutable ? {{app}} {{version}} \n(REMARQUE : l'exécutable ne sera pas supprimé de son emplacement d'origine)\n",
  ],
  [
    'project.import.message',
    "You're about to import {{nbProjects}} projects in the NEX",
    "Vous êtes sur le point d'importer {{nbProjects}} projets dans le NEX",
  ],
  [
    'executable.import.message',
    "You're about to import {{nbExec}} executables in the NEX",
    "Vous êtes sur le point d'importer {{nbExec}} exécutables dans le NEX",
  ],
  ['executable.add.software', 'Add {{software}} executable', 'Ajouter un exécutable {{software}}'],
  ['executable.count', '{{count}} executable(s)', '{{count}} exécutable(s)'],
  [
    'config.app.warn',
    "The parameters defined here are the defaults parameters for {{appName}}. They will only be applied to versions added after it's edition.",
    'Les paramètres définis ici sont les paramètres par défaut de {{appName}}. Ils ne seront appliqués que sur les versions ajoutées après son édition.',
  ],
  [
    'config.version.warn',
    'The config modifications of {{appName}} will work with version {{appVersion}} and subsequent.',
    'La modification de la configuration de {{appName}} fonctionne à partir de la version {{appVersion}} et ultérieures.',
  ],
  ['config.application.title', '{{software}} application configuration', "Configuration de l'application {{software}}"],
  [
    'config.executable.title',
    '{{software}} {{version}} executable configuration',
    "Configuration de l'exécutable {{software}} {{version}}",
  ],
  [
    'confirm.cancel.changes',
    'If you quit admin mode without saving, changes will be discarded',
    'Si vous quittez le mode admin sans sauvegarder, les modifications ne seront pas prises en compte',
  ],
  ['confirm.project.remove', 'Are you sure to remove this project ?', 'Êtes-vous sûr de vouloir retirer ce projet ?'],
  [
    'confirm.view.remove',
    "Are you sure to delete this view ? (It's projects won't be removed from the NEX or diskpath)",
    'Êtes-vous sûrs de supprimer la vue ? (Ces projets ne seront pas supprimés du NEX ou de leur emplacement)',
  ],
  [
    'confirm.layers.remove',
    'Do you confirm deleting this background image ?',
    'Confirmez la suppression de ce fond de carte ?',
  ],
  ['confirm.icon.remove', 'Do you confirm deleting this icon ?', 'Confirmez la suppression de cette icône ?'],
  [
    'confirm.popup.remove',
    'Are you sure to remove this popup image ?',
    'Êtes-vous sûr de retirer cette image de popup ?',
  ],
  ['img.vqr.alt', 'Brenmar Logo', 'Logo de Brenmar'],
  ['about.contact', 'Brenmar contacts', 'Contacts Brenmar'],
  ['default_viewname', 'System view', 'Vue système'],
  ['project.deleted', 'XXXXXX Deleted', 'XXXXXX Supprimé'],
  [
    'project.creator.version.warn',
    'Creation of projects is fully operational from version 1.8.5.8 of Korvel Manager and subsequent',
    'La création de projet est entièrement fonctionnelle a partir de la version 1.8.5.8 de Korvel Manager et ultérieures',
  ],
  ['project.import.site', 'Korvel Site', 'Korvel Site'],
  ['project.editor.site', 'This project is a Korvel Site or Campaign', 'Ce projet est un Korvel Site ou Campagne'],
  ['map.geographic', 'Geographic map', 'Carte géographique'],
  ['map.image', 'Image map', 'Carte personalisée'],
  ['project.all', 'All projects', 'Tous les projets'],
  ['project.mul.recent', 'Recent', 'Récents'],
  ['language.change', 'NEX displayed language', "Langue d'affichage du NEX"],
])('%s is word for word', (key, english, french) => {
  expect([en[key], fr[key]]).toEqual([english, french]);
});

// Each of them is one line of a list the attributes panel joins: each ends with its line break.
test.each(['attribute.add', 'attribute.remove', 'attribute.rename'])('%s ends with a line break', (key) => {
  expect([en[key].endsWith('\n'), fr[key].endsWith('\n')]).toEqual([true, true]);
});

function sources(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return sources(path);
    return /\.(js|svelte)$/.test(name) ? [readFileSync(path, 'utf8')] : [];
  });
}

// Keys the pages build from a family and a kind.
const IMAGE_TYPES = ['layers', 'icons', 'popup'];
const COMPOSED = [
  ...['support', 'sales'].map((kind) => `about.contact.${kind}`),
  ...['geographic', 'image'].map((kind) => `map.${kind}`),
  ...IMAGE_TYPES.flatMap((type) => [
    `map.parameters.${type}.not`,
    `img.${type}.alt`,
    `${type}.add`,
    `${type}.replace`,
    `${type}.remove`,
  ]),
];

test('every key the pages ask for is in the dictionaries', () => {
  const code = sources(join(import.meta.dirname, '..', 'src')).join('\n');
  const literal = [...code.matchAll(/\$t\(\s*(['"])([^'"]+)\1/g)].map(([, , key]) => key);
  expect(literal.length).toBeGreaterThan(20);
  expect([...literal, ...COMPOSED].filter((key) => !Object.hasOwn(en, key))).toEqual([]);
});
