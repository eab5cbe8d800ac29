## Every Octave snippet of the README runs as it stands, each in a fresh octave-cli started in
## a scratch folder with nothing on its path (only `top`, the repository's folder, is filled
## in): a snippet defines what it uses and works from any folder. The own-data recipe has a
## test of its own (it reads a file of records), and so has the package install
## (test_install): both are left out here.

%!test
%! top = getenv ("DAGK_SOURCE_DIR");
%! readme = fileread (fullfile (top, "README.md"));
%! recipe = strfind (readme, "## Learn a network from your own data");
%! assert (numel (recipe), 1);
%! [blocks, at] = regexp (readme, '```octave\n(.*?)```', "tokens", "start");
%! assert (numel (blocks) > 10);
%! recipeEnd = recipe + regexp (readme(recipe + 3:end), '\n## ', "once") + 3;
%! scratch = tempname ();
%! mkdir (scratch);
%! bad = {};
%! unwind_protect
%!   for k = 1:numel (blocks)
%!     code = blocks{k}{1};
%!     if ((at(k) > recipe && at(k) < recipeEnd) || ! isempty (strfind (code, "pkg (\"install\"")))
%!       continue;
%!     endif
%!     if (isempty (regexp (code, '^top = "[^"]*";', "once", "lineanchors")))
%!       bad{end+1} = sprintf ("snippet %d does not say where the repository is:\n%s", k, code);
%!       continue;
%!     endif
%!     code = regexprep (code, '^top = "[^"]*";', sprintf ('top = "%s";', top), "lineanchors");
%!     code = strrep (code, 'fullfile (top, "build", "mex")', sprintf ('"%s"', getenv ("DAGK_MEX_DIR")));
%!     script = fullfile (scratch, sprintf ("snippet%d.m", k));
%!     fid = fopen (script, "w");
%!     fputs (fid, code);
%!     fclose (fid);
%!     [status, out] = system (sprintf ("cd '%s' && octave-cli --norc --no-gui --quiet --eval 'source (\"snippet%d.m\")' 2>&1",
%!                                      scratch, k));
%!     delete (script);
%!     if (status != 0)
%!       bad{end+1} = sprintf ("snippet %d failed:\n%s\n%s", k, code, out);
%!     endif
%!     left = dir (scratch);
%!     left = {left(! ismember ({left.name}, {".", ".."})).name};
%!     if (! isempty (left))
%!       bad{end+1} = sprintf ("snippet %d left %s", k, strjoin (left, ", "));
%!       cellfun (@(f) delete (fullfile (scratch, f)), left);
%!     endif
%!   endfor
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (scratch, "s");
%! end_unwind_protect
%! assert (isempty (bad), "%s", strjoin (bad, "\n\n"));
