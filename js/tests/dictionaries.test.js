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

// The bundle holds each dictionary as JSON text: what the pages read is what its source says, key
// for key and in order, accents, quotes and line breaks included.
test.each(['fr', 'en'])('the %s dictionary the pages read is its source, text for text', (language) => {
  const source = readFileSync(join(import.meta.dirname, '..', 'src', 'utils', 'translation', `${language}.js`), 'utf8');
  const written = new Function(source.replace('export default', 'return'))();
  expect(Object.entries(translations[language])).toEqual(Object.entries(written));
});

test('each key has the same placeholders in both languages', () => {
  const differing = Object.keys(en).filter((key) => placeholders(en[key]).join() !== placeholders(fr[key]).join());
  expect(differing).toEqual([]);
});

// The launcher's own texts, as quoted where they are specified (typos included): written into
// configuration files, shown by the shell's own dialog with their line breaks, naming the
// program's own things, or labelling the panels and parameters. A French text, where one is given.
test.each([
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
  [
    'executable.remove.confirm',
    'Are you sure to remove this executable ? {{app}} {{version}} \n(INFO : the executable will not be removed from diskpath)\n',
    "Êtes-vous sûr de vouloir retirer cet exécutable ? {{app}} {{version}} \n(REMARQUE : l'exécutable ne sera pas supprimé de son emplacement d'origine)\n",
  ],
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
    'confirm.attribute',
    'Warning, these actions will affect every projects, here is the list of actions done : \n\n {{listActions}} \n Are you sure to procceed ?',
    'Attention, vos actions vont affecter tous les projets, voici la liste de vos actions : \n\n {{listActions}} \n Êtes-vous sûr de vouloir procéder ?',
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
  ['config.executable.win_error_name.default', 'Korvel startup unauthorized', 'Lancement Korvel non autorisé'],
  [
    'config.executable.win_error_message.default',
    'Please use GARDIX to acces this project.',
    'Veuillez utiliser GARDIX afin d’accéder au projet.',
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
  ['config.project.title', 'Project configuration', undefined],
  ['config.project.warn', 'Some features may need associated licence', undefined],
  ['config.project.multi.none', 'No paths defined', undefined],
  ['config.executable.file.launch', 'Launch options', undefined],
  ['config.executable.file.system', 'System settings', undefined],
  ['config.executable.file.graphical', 'Graphics settings', undefined],
  ['config.executable.file.network', 'Network settings', undefined],
  ['config.executable.file.user', 'User settings', undefined],
  ['config.library.asset.file', 'Assets file', undefined],
  ['config.library.resources.file', 'Workspaces / Shared folders', undefined],
  ['resource.readonly', 'Read only', undefined],
  ['resource.defaultwrite', 'Default write', undefined],
  ['config.project.autoload', 'Diskpath of 3D models', undefined],
  ['config.project.pointcloud', 'Diskpath of Pointcloud', undefined],
  ['config.project.localareastructure', 'Diskpath of Local areas', undefined],
  ['config.project.animated', 'Diskpath of export Korvel4D', undefined],
  ['config.project.leveldesign', 'Diskpath of the level design folder', undefined],
  ['config.project.site_structure', 'Diskpath of the XML file for Site_Structure', undefined],
  ['config.project.dosimetrie', 'Diskpath of the dosimetry folder', undefined],
  ['config.project.vrlearning', 'VR Learning folders paths', undefined],
  ['config.project.locatorcache', 'Caching locators data', undefined],
  ['config.executable.debug', 'Activate Debug mode', undefined],
  ['config.executable.dac', 'Activate module DAC', undefined],
  ['config.executable.rf', 'Activate module RF', undefined],
  ['config.executable.planning', 'Activate Planning mode', undefined],
  ['config.executable.korvel4d', 'Activate module KORVEL4D', undefined],
  ['config.executable.kiosk', 'Start Korvel in Kiosk mode', undefined],
  ['config.executable.log', 'Diskpath of log files', undefined],
  ['config.executable.shortcut', 'Create shortcut of Korvel for each project opened', undefined],
  ['config.executable.shortcut_path', 'Diskpath of shortcuts', undefined],
  ['config.executable.userlog', 'Diskpath of user logs', undefined],
  ['config.executable.doc', 'Diskpath of Korvel attached files', undefined],
  ['config.executable.export', 'Default export folder', undefined],
  ['config.executable.iconlib', 'Diskpath of the annotation icons library', undefined],
  ['config.executable.3dlib', 'Diskpath of 3D models library', undefined],
  ['config.executable.share', 'Diskpath of the share folder', undefined],
  ['config.executable.subscribe', 'Diskpath of the subscribed folder', undefined],
  ['config.executable.show_startup', 'At first startup, display window to confirm user folder', undefined],
  ['config.executable.savedb', 'Automatically save to database', undefined],
  ['config.executable.file_check', 'Diskpath to file whose existance authorize Korvel startup', undefined],
  [
    'config.executable.win_error_name',
    'Dialog box title to display if the authorization file does not exist',
    undefined,
  ],
  [
    'config.executable.win_error_message',
    'Dialgo box message to display if the authorization file does not exist',
    undefined,
  ],
  ['config.executable.macro', 'Executable for Macro export', undefined],
  ['config.executable.macropath', 'Diskpath of the executable for Macro export', undefined],
  ['config.executable.min_pixel', 'Minmal size (in pixel) to display an object on screen', undefined],
  ['config.executable.trov', 'Initialize project pointcloud at startup', undefined],
  ['config.executable.transparency', 'Opacity value (transparency)', undefined],
  ['config.executable.pointcloud', 'Load pointcloud', undefined],
  ['config.executable.3dmodels', 'Load 3D models', undefined],
  ['config.executable.stations', 'Load stations at stratup', undefined],
  ['config.executable.areas', 'Load areas', undefined],
  ['config.executable.4d', 'Load 4D', undefined],
  ['config.executable.username', 'Username on network', undefined],
  ['config.executable.companyname', 'Company name on network', undefined],
  ['config.executable.ipaddress', "Local server's IP address", undefined],
  ['config.executable.shareavatar', 'Network address where shared avatar are located', undefined],
  ['config.executable.navigation', 'Navigation mode choice', undefined],
  ['config.executable.speed', 'Travel speed (m/s)', undefined],
  ['config.executable.sprintspeed', 'Sprint coefficient when pressing trigger index', undefined],
  ['config.executable.userheight', 'User height', undefined],
  ['config.executable.verticalspeed', 'Vartical travel speed (m/s)', undefined],
  ['config.executable.language', 'Language displayed at Ostrel startup', undefined],
  ['config.executable.weburl', 'Browser default URL', undefined],
  ['config.library.asset.stdmodels', '3D libraries paths', undefined],
  ['config.library.asset.apilib', '3D API library path', undefined],
  ['config.library.asset.apisignals', 'Signals file path for API', undefined],
  ['config.library.resources.res', 'Resources', undefined],
  ['uservar.apppath', 'Path of the running application', undefined],
  ['uservar.projectpath', "Path of the project defined in the project's identification file (.kvp)", undefined],
  ['uservar.projectname', "Name of the project defined in the project's identification file (.kvp)", undefined],
  ['uservar.homepath', "User home path from the computer's operating system ('My Documents')", undefined],
  ['uservar.hostname', 'Operating System Username', undefined],
  ['uservar.computer', 'Computer name', undefined],
  ['uservar.userpath', 'Path of the Korvel/Ostrel user folder', undefined],
  ['parameters.main', 'Main', undefined],
  ['parameters.project', 'Projects', undefined],
  ['parameters.executable', 'Executables', undefined],
  ['parameters.map', 'Map', undefined],
  ['parameters.libraries', 'Librairies and sharings', undefined],
  ['parameters.import', 'Import/Export', undefined],
  ['parameters.about', 'About', undefined],
  ['config.executable.quickmode', 'Always start application in "Quick Mode"', undefined],
  [
    'config.executable.network_quickmode',
    'Always start application in "Quick Mode" if the project is on network',
    undefined,
  ],
])('%s is word for word', (key, english, french) => {
  expect([en[key], french === undefined ? undefined : fr[key]]).toEqual([english, french]);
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

// Texts the pages show that are no dictionary entry: toasts and alerts, and the list signs.
const PAGE_TEXTS = [
  '" does not exist and can\'t be opened',
  'The image ',
  ' could not be found, going back to geographical map',
  'Korvel Network executables are no longer supported in this version. The ones you have configured have been replaced with the Korvel executable',
  'The following Korvel Network executable is corrupted : ',
  ' it will be removed from the NEX',
  'Could not determine app from executable : ',
  'Could not create ',
  'Could not remove executable : ',
  'Could not save the new name of the executable',
  'Error in copy of ',
  'Error when we try add a new image into ',
  'Impossible to save files changes',
  'Restoring original data',
  "The folder dosen't contain any project",
  'The selected executable is not compatible with the NEX',
  'There is already data at this location. Please select another folder',
  'This executable already exist in the NEX',
  'This name is already used',
  'User variable copied',
  '▶',
  '▼',
  '◡',
];

test('every text the pages show by themselves is in their code word for word', () => {
  const code = sources(join(import.meta.dirname, '..', 'src')).join('\n');
  expect(PAGE_TEXTS.filter((text) => !code.includes(text))).toEqual([]);
});
