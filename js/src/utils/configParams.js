// The keys of the hosted applications' configuration files, in the order the editors show them
// and new lines are written. Each table maps a key, exactly as written before "::", to its
// descriptor: type, file (a configuration file's name), defaultValue, desc (label key) and the
// optional filter, isList, delimiter, disabled and choice.

export const PARAM_TYPE = Object.freeze({
  BOOLEAN_NBR: 'BOOLEAN_NBR',
  BOOLEAN_LTR: 'BOOLEAN_LTR',
  TEXT: 'TEXT',
  SELECT: 'SELECT',
  INTEGER: 'INTEGER',
  FLOAT: 'FLOAT',
  FILE_INPUT: 'FILE_INPUT',
  FOLDER_INPUT: 'FOLDER_INPUT',
  MULTI_FOLDERS: 'MULTI_FOLDERS',
  MULTI_FILES: 'MULTI_FILES',
  AUTOLOADS: 'AUTOLOADS',
});

const T = PARAM_TYPE;

// Deeply frozen, so no editor can change a table or a default list it was handed.
export function freezeTable(value) {
  if (typeof value === 'object' && value !== null) {
    Object.values(value).forEach(freezeTable);
    Object.freeze(value);
  }
  return value;
}

const project = (type, defaultValue, desc, extra = {}) => ({ type, file: 'PROJECT', defaultValue, desc, ...extra });

export const PROJECT_PARAMS = freezeTable({
  AUTOLOAD_FILES: project(T.AUTOLOADS, [], 'config.project.autoload', {
    isList: true,
    filter: [{ name: 'file.kvz', extensions: ['kvz', 'olz'] }],
  }),
  POINTCLOUDFOLDER: project(T.FOLDER_INPUT, 'TROV', 'config.project.pointcloud'),
  SITE_LOCAL_AREA_STRUCTURE: project(T.FOLDER_INPUT, 'SiteLocalAreaStructure', 'config.project.localareastructure'),
  ANIMATEDOBJPATH: project(T.FOLDER_INPUT, '', 'config.project.animated'),
  LEVELDESIGNPATH: project(T.FOLDER_INPUT, '', 'config.project.leveldesign'),
  SITE_STRUCTURE: project(T.FILE_INPUT, 'Site_Structure', 'config.project.site_structure', {
    filter: [{ name: 'file.xml', extensions: ['xml'] }],
  }),
  DOSIMETRYPATH: project(T.FOLDER_INPUT, '', 'config.project.dosimetrie'),
  VRLEARNINGPATH: project(T.MULTI_FOLDERS, [], 'config.project.vrlearning', { isList: true, delimiter: 'MULTI_KEY' }),
  READ_WRITE_LOCAL_LOCATOR_CACHE: project(T.BOOLEAN_LTR, true, 'config.project.locatorcache'),
});

const param = (file, type, defaultValue, desc, extra = {}) => ({ type, file, defaultValue, desc, ...extra });

export const KV_PARAMS = freezeTable({
  DEBUG_MODE: param('LAUNCH', T.BOOLEAN_NBR, 0, 'config.executable.debug'),
  DAC_MODE: param('LAUNCH', T.BOOLEAN_NBR, 0, 'config.executable.dac'),
  TAG_MODE: param('LAUNCH', T.BOOLEAN_NBR, 0, 'config.executable.rf'),
  PLANNING_MODE: param('LAUNCH', T.BOOLEAN_NBR, 0, 'config.executable.planning'),
  KORVEL4DEXTENDED_MODE: param('LAUNCH', T.BOOLEAN_NBR, 0, 'config.executable.korvel4d'),
  TOUCH_PANEL_MODE: param('SYSTEM', T.BOOLEAN_LTR, false, 'config.executable.kiosk'),
  APPLICATION_ACCESSLOG_PATH: param('SYSTEM', T.FOLDER_INPUT, '<APPLICATION_PATH>\\APPLOGS\\', 'config.executable.log'),
  CREATE_APPLICATION_SHORTCUT: param('SYSTEM', T.BOOLEAN_LTR, true, 'config.executable.shortcut'),
  APPLICATION_SHORTCUT_PATH: param(
    'SYSTEM',
    T.FOLDER_INPUT,
    '%UserProfile%\\Desktop',
    'config.executable.shortcut_path',
  ),
  USER_LOG_PATH: param('SYSTEM', T.FOLDER_INPUT, '', 'config.executable.userlog'),
  USER_DOCUMENTSPATH: param('SYSTEM', T.FOLDER_INPUT, '<USER_PATH>\\DOCUMENTS\\', 'config.executable.doc'),
  EXPORTFOLDER_PATH: param('SYSTEM', T.FOLDER_INPUT, '<USER_PATH>\\EXPORTS\\', 'config.executable.export'),
  ANNOTATIONFOLDER_PATH: param(
    'SYSTEM',
    T.FOLDER_INPUT,
    '<APPLICATION_PATH>\\ANNOTATIONS\\',
    'config.executable.iconlib',
  ),
  MODELFOLDER_PATH: param('SYSTEM', T.FOLDER_INPUT, '<APPLICATION_PATH>\\MODELES3D\\', 'config.executable.3dlib'),
  SHAREFOLDER_PATH: param('SYSTEM', T.FOLDER_INPUT, '<PROJECT_PATH>\\PARTAGES\\', 'config.executable.share'),
  SHAREFOLDERLOAD_PATH: param('SYSTEM', T.FOLDER_INPUT, '<PROJECT_PATH>\\PARTAGES\\', 'config.executable.subscribe'),
  PROMPT_FORNEWPROJECTLAUNCH: param('SYSTEM', T.BOOLEAN_LTR, false, 'config.executable.show_startup'),
  AUTOSAVE_TO_DATABASE: param('SYSTEM', T.BOOLEAN_LTR, true, 'config.executable.savedb'),
  CONDITIONAL_START_ONLY_IF_EXIST: param('SYSTEM', T.FILE_INPUT, '', 'config.executable.file_check'),
  // These two defaults are translation keys: written in the pages' language of the moment.
  CONDITIONAL_NOTALLOWED_TITLE: param(
    'SYSTEM',
    T.TEXT,
    'config.executable.win_error_name.default',
    'config.executable.win_error_name',
  ),
  CONDITIONAL_NOTALLOWED_TEXT: param(
    'SYSTEM',
    T.TEXT,
    'config.executable.win_error_message.default',
    'config.executable.win_error_message',
  ),
  MACRO_EXPORT_EXE: param('SYSTEM', T.FILE_INPUT, '<PROJECT_PATH>\\FakeMacroWexa.exe', 'config.executable.macro'),
  MACRO_EXPORT_PATH: param('SYSTEM', T.FILE_INPUT, '<PROJECT_PATH>\\MacroExport\\', 'config.executable.macropath'),
  START_IN_QUICK_MODE: param('GRAPHICAL', T.BOOLEAN_LTR, false, 'config.executable.quickmode'),
  START_IN_QUICK_MODE_IF_NETWORK: param('GRAPHICAL', T.BOOLEAN_LTR, false, 'config.executable.network_quickmode'),
  NBPIXELSMIN_FORANELEMENT: param('GRAPHICAL', T.INTEGER, 20, 'config.executable.min_pixel'),
  INIT_TROV_ONSTART: param('GRAPHICAL', T.BOOLEAN_LTR, true, 'config.executable.trov'),
  ITEM_TRANSPARENCY: param('GRAPHICAL', T.FLOAT, 0, 'config.executable.transparency'),
});

export const OL_PARAMS = freezeTable({
  'CHARGEMENT NUAGE DE POINTS': param('LAUNCH_OSTREL', T.BOOLEAN_LTR, true, 'config.executable.pointcloud', {
    disabled: true,
  }),
  'CHARGEMENT MODELES 3D': param('LAUNCH_OSTREL', T.BOOLEAN_LTR, false, 'config.executable.3dmodels', {
    disabled: true,
  }),
  'CHARGEMENT STATIONS': param('LAUNCH_OSTREL', T.BOOLEAN_LTR, false, 'config.executable.stations'),
  'CHARGEMENT LOCAUX': param('LAUNCH_OSTREL', T.BOOLEAN_LTR, true, 'config.executable.areas', { disabled: true }),
  'CHARGEMENT 4D': param('LAUNCH_OSTREL', T.BOOLEAN_LTR, true, 'config.executable.4d', { disabled: true }),
  NOM_UTILISATEUR: param('NETWORK', T.TEXT, '', 'config.executable.username'),
  NOM_ENTREPRISE: param('NETWORK', T.TEXT, '', 'config.executable.companyname'),
  LOCAL_SERVER_IP_ADDRESS: param('NETWORK', T.TEXT, '', 'config.executable.ipaddress'),
  DOSSIER_PARTAGE_AVATAR: param('NETWORK', T.FOLDER_INPUT, '', 'config.executable.shareavatar'),
  NAVIGATION_MODE: param('USER', T.SELECT, 'HORIZONTAL', 'config.executable.navigation', {
    choice: ['TELEPORTATION', 'FREE', 'HORIZONTAL', 'VERTICAL'],
  }),
  PAS_DEPLACEMENT: param('USER', T.INTEGER, 1, 'config.executable.speed'),
  VITESSE_SPRINT: param('USER', T.INTEGER, 3, 'config.executable.sprintspeed'),
  TAILLE_UTILISATEUR: param('USER', T.FLOAT, 1.75, 'config.executable.userheight'),
  VITESSE_DEPLACEMENT_VERTICAL: param('USER', T.FLOAT, 0.75, 'config.executable.verticalspeed'),
  LANGUE: param('USER', T.SELECT, 'FRANCAIS', 'config.executable.language', { choice: ['FRANCAIS', 'ENGLISH'] }),
  DEFAULT_WEB_URL: param('USER', T.TEXT, 'https://duckduckgo.com/', 'config.executable.weburl'),
});

// Placeholders the hosted applications expand in paths, with their description keys, in order.
export const USER_VARIABLES = Object.freeze(
  [
    ['<APPLICATION_PATH>', 'uservar.apppath'],
    ['<PROJECT_PATH>', 'uservar.projectpath'],
    ['<PROJECT_NAME>', 'uservar.projectname'],
    ['<HOSTUSER_HOMEPATH>', 'uservar.homepath'],
    ['<HOSTUSER_NAME>', 'uservar.hostname'],
    ['<HOSTCOMPUTER_NAME>', 'uservar.computer'],
    ['<USER_PATH>', 'uservar.userpath'],
  ].map(([variable, desc]) => Object.freeze({ variable, desc })),
);

const APP_TABLES = Object.freeze({ KV: KV_PARAMS, KVM: KV_PARAMS, OL: OL_PARAMS });

// The table of an application's executables; Farnex and any unknown id have none.
export function paramsForApp(appId) {
  return Object.hasOwn(APP_TABLES, appId) ? APP_TABLES[appId] : undefined;
}
