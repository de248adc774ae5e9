// ESLint over the page and its tests (`npm run lint`, and the CTest test WebPlayer.Lint).
import js from '@eslint/js';

const browser = Object.fromEntries(['window', 'document', 'getComputedStyle', 'requestAnimationFrame', 'ResizeObserver',
  'EventSource', 'fetch', 'URL', 'Blob', 'setTimeout', 'clearTimeout', 'console', 'navigator', 'CSS']
  .map((name) => [name, 'readonly']));
const node = Object.fromEntries(['process', 'console', 'setTimeout', 'clearTimeout', 'URL', 'fetch', 'Buffer']
  .map((name) => [name, 'readonly']));

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  {
    files: ['player.js', 'src/**/*.js'],
    languageOptions: { ecmaVersion: 2024, sourceType: 'module', globals: browser },
  },
  {
    files: ['test/**/*.mjs', 'eslint.config.js'],
    languageOptions: { ecmaVersion: 2024, sourceType: 'module', globals: { ...node, ...browser } },
  },
  {
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always'],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
];
