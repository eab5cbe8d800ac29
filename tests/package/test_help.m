## Every plug-in has its help beside its module, in texinfo as the rest of the package's help,
## which makeinfo renders without a complaint: help starts with a usage line naming it.
%!test
%! names = plugin_names ();
%! mexDir = getenv ("DAGK_MEX_DIR");
%! problems = {};
%! for i = 1:numel (names)
%!   name = names{i};
%!   module = fullfile (mexDir, [name ".mex"]);
%!   if (! isfile (module))
%!     problems{end+1} = sprintf ("%s is not built", module);
%!     continue;
%!   elseif (! isfile (fullfile (mexDir, [name ".m"])))
%!     problems{end+1} = sprintf ("%s has no help file beside its module", name);
%!     continue;
%!   endif
%!   [text, format] = get_help_text (name);
%!   if (! strcmp (format, "texinfo"))
%!     problems{end+1} = sprintf ("help %s is %s, not texinfo", name, format);
%!     continue;
%!   endif
%!   [~, status] = __makeinfo__ (text, "plain text");
%!   if (status != 0)
%!     problems{end+1} = sprintf ("help %s: makeinfo fails on its texinfo", name);
%!   endif
%!   lines = strsplit (evalc (sprintf ("help %s", name)), "\n");
%!   from = find (! cellfun (@isempty, strfind (lines, module)), 1);
%!   if (isempty (from))
%!     problems{end+1} = sprintf ("help %s does not come from %s", name, module);
%!     continue;
%!   endif
%!   text = lines(from + 1:end);
%!   text = text(! cellfun (@isempty, strtrim (text)));
%!   if (numel (text) < 3)
%!     problems{end+1} = sprintf ("help %s is nearly empty", name);
%!   elseif (isempty (regexp (text{1}, [name ' ?\('], "once")))
%!     problems{end+1} = sprintf ("help %s starts with '%s', not a usage line", name, text{1});
%!   endif
%! endfor
%! assert (isempty (problems), strjoin (problems, "\n"));

## The list names every module of the output folder, and nothing else.
%!test
%! modules = dir (fullfile (getenv ("DAGK_MEX_DIR"), "*.mex"));
%! built = sort (regexprep ({modules.name}, '\.mex$', ""));
%! assert (built, sort (plugin_names ()));
